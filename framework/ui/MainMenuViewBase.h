#pragma once
// What the two main menus share (the screen-label one, MainMenuView, and the 3D-text one, MainMenuViewMeshText):
// the title shown as text or picture, the level label written once the level is ready, and the play action.
// Both take the MainMenuView singleton slot. `TLabel` is the label behaviour (UiText or MeshText).
//
// Scene files: "<menu class>": {"m_CanvasGroup": ..., "m_TitleImage": {"object": "..."},
//   "m_Title": {"object": "..."}, "m_Level": {"object": "..."}, "m_TitleDisplay": "TEXT",
//   "m_LevelPrefix": "LEVEL : "}; bind a button's onClick to "OnPlayLevel".

#include "engine/ui/UiImage.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/GlobalStateManager.h"
#include "framework/ui/IView.h"
#include "framework/ui/TitleDisplayMode.h"
#include "framework/ui/View.h"

#include <string>

namespace BaseTemplate::UI {

class MainMenuView;

template <class TLabel> class MainMenuViewBase : public View<MainMenuView>, public IMainMenuView {
    ENGINE_CLASS(MainMenuViewBase, View<MainMenuView>)
public:
    static void Reflect(Engine::ClassBuilder<MainMenuViewBase>& r) {
        r.Field("m_TitleImage", &MainMenuViewBase::m_TitleImage);
        r.Field("m_Title", &MainMenuViewBase::m_Title);
        r.Field("m_Level", &MainMenuViewBase::m_Level);
        r.Field("m_TitleDisplay", &MainMenuViewBase::m_TitleDisplay);
        r.Field("m_LevelPrefix", &MainMenuViewBase::m_LevelPrefix);
        r.Method("OnPlayLevel", &MainMenuViewBase::OnPlayLevel);
    }

    void Init() override {
        View<MainMenuView>::Init();
        Engine::World& world = GetWorld();
        m_GSMManager = HandleOf(Managers::GlobalStateManager::Instance(world));
        switch (m_TitleDisplay) {
        case TitleDisplayMode::IMAGE:
            if (m_Title) m_Title->SetEnabled(false);
            if (m_TitleImage) m_TitleImage->SetEnabled(true);
            break;
        case TitleDisplayMode::TEXT:
            if (m_TitleImage) m_TitleImage->SetEnabled(false);
            if (m_Title) m_Title->SetEnabled(true);
            break;
        default:
            Engine::Log::Warning("Title display mode not found");
            break;
        }
        m_GameManager = HandleOf(Managers::GameManager::Instance(world));
        if (Managers::GameManager* gm = m_GameManager.Get())
            m_LevelReadyListener = gm->OnLevelReady.AddListener(*this, [this] { HandleOnLevelReady(); });
    }

    /// The play action: once the level is set up, hides the menu at once and starts the game.
    virtual void OnPlayLevel() {
        Managers::GameManager* gm = m_GameManager.Get();
        if (!gm || !gm->IsLevelSetup()) return;
        Hide(true);
        if (m_GSMManager) m_GSMManager->ChangeGameState(Managers::GameState::GAME);
    }

    /// Leaves the game manager's event. (The singleton cache is left as it is; it reads empty once this is gone.)
    void OnDestroy() override {
        if (Managers::GameManager* gm = m_GameManager.Get()) gm->OnLevelReady.RemoveListener(m_LevelReadyListener);
    }

protected:
    /// Writes the level label: the prefix and the 1-based level number.
    virtual void HandleOnLevelReady() {
        if (m_Level && m_GameManager)
            m_Level->SetText(m_LevelPrefix + std::to_string(int64_t{m_GameManager->CurrentLevel()} + 1));
    }

    void OnFadeComplete(bool) override {}

    Engine::Ref<Engine::UiImage> m_TitleImage;
    Engine::Ref<TLabel> m_Title;
    Engine::Ref<TLabel> m_Level;
    TitleDisplayMode m_TitleDisplay = TitleDisplayMode::TEXT;
    std::string m_LevelPrefix = "LEVEL : ";
    Engine::Ref<Managers::GameManager> m_GameManager;
    Engine::Ref<Managers::GlobalStateManager> m_GSMManager;

private:
    template <class B> static Engine::Ref<B> HandleOf(B* behaviour) {
        return behaviour ? behaviour->template Handle<B>() : Engine::Ref<B>();
    }

    int m_LevelReadyListener = 0;
};

} // namespace BaseTemplate::UI
