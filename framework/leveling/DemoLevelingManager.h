#pragma once
// The leveling manager of the demo scenes, serving DemoLevelingVariables.
//
// Scene files: "DemoLevelingManager": {"m_LevelingVariables": {"record": "DemoLevelingVariables"}}

#include "framework/leveling/DemoLevelingVariables.h"
#include "framework/leveling/LevelingManagerBase.h"

namespace BaseTemplate::Leveling {

class DemoLevelingManager;
using DemoLevelingManagerBase = LevelingManagerBase<DemoLevelingManager, DemoLevelingVariables>;

class DemoLevelingManager : public DemoLevelingManagerBase {
    ENGINE_CLASS(DemoLevelingManager, DemoLevelingManagerBase)
};

} // namespace BaseTemplate::Leveling
