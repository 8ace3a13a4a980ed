/*
 * Registers the concrete UI manager; its behaviour comes from the UIManagerBase template.
 */
#include "framework/managers/UIManager.h"

namespace BaseTemplate::Managers {

ENGINE_REGISTER(UIManager)

} // namespace BaseTemplate::Managers
