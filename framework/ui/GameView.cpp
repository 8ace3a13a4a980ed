/*
 * Registers the racing view; its fading comes entirely from View.
 */
#include "framework/ui/GameView.h"

namespace BaseTemplate::UI {

ENGINE_REGISTER(GameView)

} // namespace BaseTemplate::UI
