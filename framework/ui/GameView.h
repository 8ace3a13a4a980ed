#pragma once
// The view shown while racing.
//
// Scene files: "GameView": {"m_CanvasGroup": {"object": "Canvas/Game"}}

#include "framework/ui/IView.h"
#include "framework/ui/View.h"

namespace BaseTemplate::UI {

class GameView : public View<GameView>, public IGameView {
    ENGINE_CLASS(GameView, View<GameView>)
protected:
    void OnFadeComplete(bool) override {}
};

} // namespace BaseTemplate::UI
