/*
 * Registers the menu that runs MainMenuViewBase's logic on MeshText labels.
 */
#include "framework/ui/MainMenuViewMeshText.h"

namespace BaseTemplate::UI {

ENGINE_REGISTER(MainMenuViewMeshText)

} // namespace BaseTemplate::UI
