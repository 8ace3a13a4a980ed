#pragma once
// The race's per-level tuning record: what the level scenes' leveling manager serves, and what the level variables
// debug panel edits while a race runs. The runners read these values every physics tick, so an edit shows at once.
//
// Record files: {"class": "RaceLevelingVariables", "fields": {"targetFrameRate": 60, "AISpeedMultiplier": 1,
//   "AITurnMultiplier": 1, "PlayerSpeedMultiplier": 1}}

#include "framework/leveling/LevelingVariablesBase.h"

namespace Engine {
class World;
}

class RaceLevelingVariables : public BaseTemplate::Leveling::LevelingVariablesBase {
    ENGINE_CLASS(RaceLevelingVariables, BaseTemplate::Leveling::LevelingVariablesBase)
public:
    RaceLevelingVariables() = default;
    static void Reflect(Engine::ClassBuilder<RaceLevelingVariables>& r);

    /// factor on every AI runner's run speed, 0..3
    float AISpeedMultiplier = 1.f;
    /// factor on every AI runner's turn rate, 0..3
    float AITurnMultiplier = 1.f;
    /// factor on the player's runner's run speed, 0.5..2
    float PlayerSpeedMultiplier = 1.f;
};

/// The record of the active scene's leveling manager when it is a race record, else an empty handle.
Engine::Ref<RaceLevelingVariables> FindRaceLevelingVariables(Engine::World& world);
