/*
 * Registers the demo tuning record and binds its fields to names; record files use these strings
 * as keys, so renaming one affects existing data.
 */
#include "framework/leveling/DemoLevelingVariables.h"

namespace BaseTemplate::Leveling {

ENGINE_REGISTER(DemoLevelingVariables)

void DemoLevelingVariables::Reflect(Engine::ClassBuilder<DemoLevelingVariables>& r) {
    r.Field("Speed", &DemoLevelingVariables::Speed);
    r.Field("WelcomeMessages", &DemoLevelingVariables::WelcomeMessages);
    r.Field("PlayerColors", &DemoLevelingVariables::PlayerColors);
    r.Field("PlayerSizeMultiplier", &DemoLevelingVariables::PlayerSizeMultiplier);
}

} // namespace BaseTemplate::Leveling
