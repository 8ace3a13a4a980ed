#pragma once
// The demo scenes' tuning record: a speed, a welcome message per level, player colours by level steps and a
// size multiplier curve over the level number.
//
// Record files: {"class": "DemoLevelingVariables", "fields": {"targetFrameRate": 60, "Speed": 4,
//   "WelcomeMessages": {"AccessMode": "ORDERED", "ContentArray": ["Hello", "Welcome back"]},
//   "PlayerColors": [{"LowerStepLevel": 0, "ContentArray": [[1, 0, 0, 1]]}],
//   "PlayerSizeMultiplier": {"keys": [[0, 1], [10, 2]]}}}

#include "engine/anim/AnimationCurve.h"
#include "framework/leveling/LevelingContent.h"
#include "framework/leveling/LevelingVariablesBase.h"

#include <vector>

namespace BaseTemplate::Leveling {

class DemoLevelingVariables : public LevelingVariablesBase {
    ENGINE_CLASS(DemoLevelingVariables, LevelingVariablesBase)
public:
    DemoLevelingVariables() = default;
    static void Reflect(Engine::ClassBuilder<DemoLevelingVariables>& r);

    /// units per second
    float Speed = 0.f;
    LevelingStrings WelcomeMessages;
    /// steps by ascending LowerStepLevel
    std::vector<LevelingColors> PlayerColors;
    /// level number → size factor
    Engine::AnimationCurve PlayerSizeMultiplier;
};

} // namespace BaseTemplate::Leveling
