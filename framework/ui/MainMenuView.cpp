/*
 * Registers the menu whose logic is MainMenuViewBase with UiText labels.
 */
#include "framework/ui/MainMenuView.h"

namespace BaseTemplate::UI {

ENGINE_REGISTER(MainMenuView)

} // namespace BaseTemplate::UI
