#pragma once
// The per-scene keeper of the level number and server of per-level tuning values. It reads and stores the
// player's level ("LEVEL_ID"), seeds the shared random generator so that a level always plays out the same way,
// sets the target frame rate, and answers which value of a stepped list or a curve applies to the level.
// Games derive a concrete class:
//   class DemoLevelingManager : public LevelingManagerBase<DemoLevelingManager, DemoLevelingVariables> { ... };
//
// Scene files: "<concrete class>": {"m_IsRandomSeededOnLevels": true,
//   "m_LevelingVariables": {"record": "DemoLevelingVariables"}, "m_ForceLevel": false, "m_ForcedLevelNumber": 0,
//   "_numberOfLevelsToSkipOnLoop": 0, "_storedLevelKey": "LEVEL_ID"}
//
// Sections: fields · the level number · set-up · value lookups

#include "engine/core/Log.h"
#include "engine/scene/RecordRef.h"
#include "engine/settings/Settings.h"
#include "framework/behaviours/MonoSingleton.h"
#include "framework/leveling/ILevelingManager.h"
#include "framework/leveling/LevelingVariablesBase.h"
#include "framework/leveling/Remote.h"
#include "framework/leveling/StoredLevel.h"

#include <algorithm>
#include <cstdint>

namespace BaseTemplate::Leveling {

template <class TManager, class TLevelingVariables>
class LevelingManagerBase : public Behaviours::MonoSingleton<TManager>, public ILevelingManager {
    static_assert(std::is_base_of_v<LevelingVariablesBase, TLevelingVariables>,
                  "the leveling variables are a LevelingVariablesBase record");
    ENGINE_CLASS(LevelingManagerBase, Behaviours::MonoSingleton<TManager>)
public:
    /// The stored-settings key of the level number.
    static constexpr const char* c_LevelIdentifier = "LEVEL_ID";

    static void Reflect(Engine::ClassBuilder<LevelingManagerBase>& r) {
        r.Field("m_IsRandomSeededOnLevels", &LevelingManagerBase::m_IsRandomSeededOnLevels);
        r.Field("m_LevelingVariables", &LevelingManagerBase::m_LevelingVariables);
        r.Field("m_ForceLevel", &LevelingManagerBase::m_ForceLevel);
        r.Field("m_ForcedLevelNumber", &LevelingManagerBase::m_ForcedLevelNumber);
        r.Field("_numberOfLevelsToSkipOnLoop", &LevelingManagerBase::_numberOfLevelsToSkipOnLoop);
        r.Field("_storedLevelKey", &LevelingManagerBase::_storedLevelKey);
        // The debug panel finds the record through this name.
        r.Property("LevelingVars", &LevelingManagerBase::LevelingVarsRef, &LevelingManagerBase::SetLevelingVars);
    }

    /// The tuning record, or nullptr when the scene gives none.
    TLevelingVariables* LevelingVars() const { return m_LevelingVariables.Get(); }
    Engine::RecordRef<TLevelingVariables> LevelingVarsRef() const { return m_LevelingVariables; }
    void SetLevelingVars(Engine::RecordRef<TLevelingVariables> record) { m_LevelingVariables = std::move(record); }
    Engine::Ref<LevelingVariablesBase> LevelingVarsRecord() const override { return m_LevelingVariables.Handle(); }

    // -- the level number ------------------------------------------------------------------------------------------

    /// The forced number when forcing; else the number taken by Init/SaveLevel, or (before either) the stored one.
    int GetLevel() final {
        if (m_ForceLevel) return m_ForcedLevelNumber;
        if (m_Level < 0) return ReadStoredLevel(Engine::Settings::Of(this->GetWorld()), StoredLevelKey());
        return m_Level;
    }

    /// Takes `level` and stores it, written to disk at once (the one setting that is).
    void SaveLevel(int level) final {
        m_Level = level;
        Engine::StoredSettings& settings = Engine::Settings::Of(this->GetWorld());
        settings.SetInt(StoredLevelKey(), level);
        settings.Flush();
    }

    /// The stored-settings key the level number lives under: "LEVEL_ID", the game's, unless the scene gives the
    /// manager its own (the leveling demo does, so that it never rewrites the game's level).
    const char* StoredLevelKey() const { return _storedLevelKey.empty() ? c_LevelIdentifier : _storedLevelKey.c_str(); }

    // -- set-up ----------------------------------------------------------------------------------------------------

    void Init() final {
        Engine::World& world = this->GetWorld();
        m_Level = GetLevel();
        if (m_IsRandomSeededOnLevels) {
            // 64-bit: a level near the 32-bit limit plus its banned count must not wrap.
            int64_t seed = m_Level;
            if (Remote* remote = Remote::Instance(world)) {
                const int banned = remote->CountBannedLevels(m_Level, _numberOfLevelsToSkipOnLoop, false, false);
                if (remote->IsLevelBanned(m_Level)) {
                    seed = static_cast<int64_t>(m_Level) + banned + 1;
                    Engine::Log::Info("Level manager found banned level : {}, using level seed : {}", m_Level, seed);
                } else {
                    seed = static_cast<int64_t>(m_Level) + banned;
                    Engine::Log::Info("Level : {}, using level seed : {}", m_Level, seed);
                }
            }
            world.GetRandom().Seed(static_cast<uint32_t>(seed));
        }
        if (TLevelingVariables* vars = LevelingVars())
            world.SetTargetFrameRate(vars->targetFrameRate);
        else
            Engine::Log::Error("{} on '{}' has no leveling variables record (m_LevelingVariables); the frame rate "
                               "stays as it is",
                               Behaviours::detail::ShortClassName(TManager::StaticClass().name), this->Object().Name());
    }

    // -- value lookups ---------------------------------------------------------------------------------------------

    float GetCurveValue(const Engine::AnimationCurve& curve) final {
        return curve.Evaluate(static_cast<float>(m_Level));
    }

    int GetStepValue(const LevelingInts& step) final { return StepValue(step); }
    float GetStepValue(const LevelingFloats& step) final { return StepValue(step); }
    std::string GetStepValue(const LevelingStrings& step) final { return StepValue(step); }
    Engine::Vec2 GetStepValue(const LevelingVector2s& step) final { return StepValue(step); }
    Engine::Vec3 GetStepValue(const LevelingVector3s& step) final { return StepValue(step); }
    Engine::Color GetStepValue(const LevelingColors& step) final { return StepValue(step); }

    int GetStepValue(std::span<const LevelingInts> steps) final { return StepsValue(steps); }
    float GetStepValue(std::span<const LevelingFloats> steps) final { return StepsValue(steps); }
    std::string GetStepValue(std::span<const LevelingStrings> steps) final { return StepsValue(steps); }
    Engine::Vec2 GetStepValue(std::span<const LevelingVector2s> steps) final { return StepsValue(steps); }
    Engine::Vec3 GetStepValue(std::span<const LevelingVector3s> steps) final { return StepsValue(steps); }
    Engine::Color GetStepValue(std::span<const LevelingColors> steps) final { return StepsValue(steps); }

private:
    template <class T> T StepsValue(std::span<const LevelingContent<T>> steps) {
        if (steps.empty()) {
            Engine::Log::Error("The leveling content array is null or empty.");
            return DefaultValue<T>();
        }
        const LevelingContent<T>* chosen = nullptr;
        for (size_t i = 0; i < steps.size() && !chosen; ++i)
            if (steps[i].LowerStepLevel <= m_Level && (i + 1 == steps.size() || m_Level < steps[i + 1].LowerStepLevel))
                chosen = &steps[i];
        if (!chosen) {
            Engine::Log::Error("The leveling step for level {} could not be found. The scene has been loaded with "
                               "values from the first step.",
                               m_Level);
            chosen = &steps.front();
        }
        return StepValue(*chosen);
    }

    template <class T> T StepValue(const LevelingContent<T>& step) {
        return FindArrayValue(step.ContentArray, step.AccessMode, step.OrderingMode, step.LowerStepLevel);
    }

    template <class T>
    T FindArrayValue(const std::vector<T>& _Array, AccessMode _AccessMode, OrderingMode _OrderedMode,
                     int _LevelsToSubstract) {
        if (_Array.empty()) {
            Engine::Log::Error("The leveling variables array for level {} is null or empty.", m_Level);
            return DefaultValue<T>();
        }
        // A single value needs no mode, and draws no random number.
        if (_Array.size() == 1) return _Array.front();
        const int64_t count = static_cast<int64_t>(_Array.size());
        int64_t position = 0;
        switch (_AccessMode) {
        case AccessMode::ORDERED:
            position = static_cast<int64_t>(m_Level) - _LevelsToSubstract;
            if (_OrderedMode == OrderingMode::LOOP)
                position %= count;
            else
                position = std::clamp<int64_t>(position, 0, count - 1);
            break;
        case AccessMode::RANDOM:
            position = this->GetWorld().GetRandom().Range(0, static_cast<int>(std::min<int64_t>(count, INT32_MAX)));
            break;
        default:
            Engine::Log::Error("The leveling value could not be found.");
            return _Array.front();
        }
        // A level below its step's first level (reached through the first-step fallback) loops to a negative
        // remainder: the first value stands in.
        if (position < 0) {
            Engine::Log::Error("The leveling value could not be found.");
            position = 0;
        }
        return _Array[static_cast<size_t>(position)];
    }

    bool m_IsRandomSeededOnLevels = true;
    Engine::RecordRef<TLevelingVariables> m_LevelingVariables;
    bool m_ForceLevel = false;
    int m_ForcedLevelNumber = 0;
    /// The current level number; -1 until Init or SaveLevel.
    int m_Level = -1;
    int _numberOfLevelsToSkipOnLoop = 0;
    /// the stored-settings key of the level number; empty: "LEVEL_ID"
    std::string _storedLevelKey;
};

} // namespace BaseTemplate::Leveling
