#pragma once
// The screen UI of a level: four full-screen views (main menu, game, success, failure), of which one is meant to
// be visible, and an optional currency label. The UI manager finds them in the active scene by their role
// markers, initialises them and switches between them on the game manager's request.
//
// A scene is expected to hold one view per role; a role the scene lacks is skipped when hiding, and a warning
// says so when it is asked to show.

#include "engine/core/Log.h"
#include "framework/behaviours/InterfaceRef.h"
#include "framework/behaviours/MonoSingleton.h"
#include "framework/behaviours/SceneExtensions.h"
#include "framework/managers/IUIManager.h"
#include "framework/ui/CurrencyPanel.h"
#include "framework/ui/IView.h"

namespace BaseTemplate::Managers {

template <class TUIManager> class UIManagerBase : public Behaviours::MonoSingleton<TUIManager>, public IUIManager {
    ENGINE_CLASS(UIManagerBase, Behaviours::MonoSingleton<TUIManager>)
public:
    void Init() final {
        const Engine::Scene* scene = this->GetWorld().ActiveScene();
        MainMenuView = Find<UI::IMainMenuView>(scene);
        GameView = Find<UI::IGameView>(scene);
        SuccessView = Find<UI::ISuccessView>(scene);
        FailureView = Find<UI::IFailureView>(scene);
        UI::CurrencyPanel* panel = Behaviours::SceneExtensions::FindInScene<UI::CurrencyPanel>(scene);
        CurrencyView = panel ? panel->template Handle<UI::CurrencyPanel>() : Engine::Ref<UI::CurrencyPanel>();
        ChangeView(GameState::MAIN_MENU, true, true);
    }

    void ChangeView(GameState _GameState, bool _IsShowInstant, bool _IsHideInstant) final {
        HideCurrentView(_IsHideInstant);
        UI::IView* view = nullptr;
        const char* role = "";
        switch (_GameState) {
        case GameState::MAIN_MENU:
            view = AsView(MainMenuView), role = "main menu";
            break;
        case GameState::GAME:
            view = AsView(GameView), role = "game";
            break;
        case GameState::SUCCESS:
            view = AsView(SuccessView), role = "success";
            break;
        case GameState::FAILURE:
            view = AsView(FailureView), role = "failure";
            break;
        default:
            Engine::Log::Warning("View not found");
            return;
        }
        if (!view) {
            Engine::Log::Warning("The scene has no {} view to show", role);
            return;
        }
        view->Show(_IsShowInstant);
    }

    void HideCurrentView(bool _IsHideInstant) final {
        for (UI::IView* view : {AsView(MainMenuView), AsView(GameView), AsView(SuccessView), AsView(FailureView)})
            if (view) view->Hide(_IsHideInstant);
    }

    void UpdateCurrency(const std::string& text) final {
        if (UI::CurrencyPanel* panel = CurrencyView.Get())
            if (panel->_currencyText) panel->_currencyText->SetText(text);
    }

protected:
    Behaviours::InterfaceRef<UI::IMainMenuView> MainMenuView;
    Behaviours::InterfaceRef<UI::IGameView> GameView;
    Behaviours::InterfaceRef<UI::ISuccessView> SuccessView;
    Behaviours::InterfaceRef<UI::IFailureView> FailureView;
    Engine::Ref<UI::CurrencyPanel> CurrencyView;

private:
    /// Finds the view of a role and initialises it.
    template <class I> static Behaviours::InterfaceRef<I> Find(const Engine::Scene* scene) {
        Behaviours::InterfaceRef<I> found(Behaviours::SceneExtensions::FindInScene<I>(scene));
        if (UI::IView* view = AsView(found)) view->Init();
        return found;
    }
    template <class I> static UI::IView* AsView(const Behaviours::InterfaceRef<I>& role) {
        return dynamic_cast<UI::IView*>(role.Get());
    }
};

} // namespace BaseTemplate::Managers
