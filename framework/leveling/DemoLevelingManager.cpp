/*
 * Registers the demo manager, whose behaviour is inherited from its templated base.
 */
#include "framework/leveling/DemoLevelingManager.h"

namespace BaseTemplate::Leveling {

ENGINE_REGISTER(DemoLevelingManager)

} // namespace BaseTemplate::Leveling
