/*
 * Only registers the marker class with the engine; no logic runs here.
 */
#include "framework/utils/ModuleController.h"

namespace BaseTemplate::Utils {

ENGINE_REGISTER(ModuleController)

} // namespace BaseTemplate::Utils
