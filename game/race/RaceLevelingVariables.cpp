/*
 * Exposes the AI and player factors to scene data and the debug panel with their limits, and looks
 * up the active scene's record for the code that reads them.
 */
#include "game/race/RaceLevelingVariables.h"

#include "engine/core/World.h"
#include "framework/behaviours/SceneExtensions.h"
#include "framework/leveling/ILevelingManager.h"

ENGINE_REGISTER(RaceLevelingVariables)

void RaceLevelingVariables::Reflect(Engine::ClassBuilder<RaceLevelingVariables>& r) {
    r.Field("AISpeedMultiplier", &RaceLevelingVariables::AISpeedMultiplier).Range(0.0, 3.0).Debug("AI", "AI speed");
    r.Field("AITurnMultiplier", &RaceLevelingVariables::AITurnMultiplier).Range(0.0, 3.0).Debug("AI", "AI turn rate");
    r.Field("PlayerSpeedMultiplier", &RaceLevelingVariables::PlayerSpeedMultiplier)
        .Range(0.5, 2.0)
        .Debug("Player", "Player speed");
}

Engine::Ref<RaceLevelingVariables> FindRaceLevelingVariables(Engine::World& world) {
    using BaseTemplate::Leveling::ILevelingManager;
    auto* manager = BaseTemplate::Behaviours::SceneExtensions::FindInActiveScene<ILevelingManager>(world);
    if (!manager) return {};
    const Engine::Ref<BaseTemplate::Leveling::LevelingVariablesBase> record = manager->LevelingVarsRecord();
    // The record arrives as a base-class handle. The dynamic_cast checks its real type, and fails
    // for an empty handle too, so the static cast below is reached only with a race record.
    if (!dynamic_cast<RaceLevelingVariables*>(record.Get())) return {};
    return Engine::StaticRefCast<RaceLevelingVariables>(record);
}
