/*
 * Makes the frame rate field reachable by name, so record files can set it.
 */
#include "framework/leveling/LevelingVariablesBase.h"

namespace BaseTemplate::Leveling {

void LevelingVariablesBase::Reflect(Engine::ClassBuilder<LevelingVariablesBase>& r) {
    r.Field("targetFrameRate", &LevelingVariablesBase::targetFrameRate);
}

} // namespace BaseTemplate::Leveling
