#pragma once
// The main menu with screen labels: title (text or picture), "LEVEL : n" and the play button.
//
// Scene files: "MainMenuView": see MainMenuViewBase.h for the fields.

#include "engine/ui/UiText.h"
#include "framework/ui/MainMenuViewBase.h"

namespace BaseTemplate::UI {

class MainMenuView : public MainMenuViewBase<Engine::UiText> {
    ENGINE_CLASS(MainMenuView, MainMenuViewBase<Engine::UiText>)
};

} // namespace BaseTemplate::UI
