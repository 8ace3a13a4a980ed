#pragma once
// The leveling contract: the keeper of the level number and the server of per-level tuning values. The game
// manager finds it in the active scene through this interface; LevelingManagerBase implements it.
//
// A step lookup exists for each value type the step records hold (GetStepValue of a LevelingInts gives an int,
// of a list of LevelingColors a colour...).

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "framework/leveling/LevelingContent.h"

#include <span>
#include <string>

namespace BaseTemplate::Leveling {

class LevelingVariablesBase;

class ILevelingManager {
public:
    virtual ~ILevelingManager() = default;

    /// Once per scene, from the game manager's set-up: takes the level, seeds the shared random generator, sets
    /// the target frame rate.
    virtual void Init() = 0;
    /// The curve's value at the current level number.
    virtual float GetCurveValue(const Engine::AnimationCurve& curve) = 0;

    /// The value of one step at the current level.
    virtual int GetStepValue(const LevelingInts& step) = 0;
    virtual float GetStepValue(const LevelingFloats& step) = 0;
    virtual std::string GetStepValue(const LevelingStrings& step) = 0;
    virtual Engine::Vec2 GetStepValue(const LevelingVector2s& step) = 0;
    virtual Engine::Vec3 GetStepValue(const LevelingVector3s& step) = 0;
    virtual Engine::Color GetStepValue(const LevelingColors& step) = 0;

    /// The value of the step (of steps by ascending LowerStepLevel) that applies to the current level.
    virtual int GetStepValue(std::span<const LevelingInts> steps) = 0;
    virtual float GetStepValue(std::span<const LevelingFloats> steps) = 0;
    virtual std::string GetStepValue(std::span<const LevelingStrings> steps) = 0;
    virtual Engine::Vec2 GetStepValue(std::span<const LevelingVector2s> steps) = 0;
    virtual Engine::Vec3 GetStepValue(std::span<const LevelingVector3s> steps) = 0;
    virtual Engine::Color GetStepValue(std::span<const LevelingColors> steps) = 0;

    /// Stores the level number (0-based) and writes it to disk at once.
    virtual void SaveLevel(int level) = 0;
    /// The level number (0-based).
    virtual int GetLevel() = 0;

    /// The tuning record as the level variables debug panel edits it: the live one, which every later read sees.
    /// Empty when the manager has none.
    virtual Engine::Ref<LevelingVariablesBase> LevelingVarsRecord() const { return {}; }
};

} // namespace BaseTemplate::Leveling
