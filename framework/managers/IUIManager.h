#pragma once
// The UI manager as the game manager sees it: it builds the level's views and switches between them.

#include "framework/managers/GameState.h"

#include <string>

namespace BaseTemplate::Managers {

class IUIManager {
public:
    virtual ~IUIManager() = default;
    /// Finds and initialises the views, then shows the main menu at once.
    virtual void Init() = 0;
    /// Hides every view, then shows the view of `_GameState` (instantly, or by fading).
    virtual void ChangeView(GameState _GameState, bool _IsShowInstant, bool _IsHideInstant) = 0;
    /// Hides the main menu, game, success and failure views, in this order.
    virtual void HideCurrentView(bool _IsHideInstant) = 0;
    /// Writes the currency label, when the scene has one.
    virtual void UpdateCurrency(const std::string& text) = 0;
};

} // namespace BaseTemplate::Managers
