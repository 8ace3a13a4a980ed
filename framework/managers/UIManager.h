#pragma once
// The UI manager of the level scenes.
//
// Scene files: "UIManager": {}

#include "framework/managers/UIManagerBase.h"

namespace BaseTemplate::Managers {

class UIManager : public UIManagerBase<UIManager> {
    ENGINE_CLASS(UIManager, UIManagerBase<UIManager>)
};

} // namespace BaseTemplate::Managers
