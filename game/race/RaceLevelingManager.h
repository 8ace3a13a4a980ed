#pragma once
// The level scenes' leveling manager: the level number, the level seed and frame rate, and the race's tuning
// record (RaceLevelingVariables).
//
// Scene files: "RaceLevelingManager": {"m_LevelingVariables": {"record": "RaceLevelingVariables"}}

#include "framework/leveling/LevelingManagerBase.h"
#include "game/race/RaceLevelingVariables.h"

class RaceLevelingManager;
using RaceLevelingManagerBase = BaseTemplate::Leveling::LevelingManagerBase<RaceLevelingManager, RaceLevelingVariables>;

class RaceLevelingManager : public RaceLevelingManagerBase {
    ENGINE_CLASS(RaceLevelingManager, RaceLevelingManagerBase)
};
