#pragma once
// The game's main menu: the standard menu (title, level label, PLAY) plus two button groups that fade in after a
// delay, the side buttons with the store's coming-soon and notification markers, and the incremental-upgrade
// buttons. At scene start the menu is shown at once and the groups arrive 2 s later.
//
// Scene files: "CustomizableMainMenuView": the MainMenuView fields and those registered in Reflect.

#include "engine/ui/CanvasGroup.h"
#include "framework/ui/MainMenuView.h"

class CustomizableMainMenuView : public BaseTemplate::UI::MainMenuView {
    ENGINE_CLASS(CustomizableMainMenuView, BaseTemplate::UI::MainMenuView)
public:
    static void Reflect(Engine::ClassBuilder<CustomizableMainMenuView>& r);

    void Show(bool _IsInstant) override;

    bool _showSideButtonsGroup = false;
    Engine::Ref<Engine::CanvasGroup> _sideButtonsGroup;
    /// seconds
    float _sideButtonsGroupDelayBefore = 2.f;
    float _sideButtonsGroupApparitionDuration = 0.5f;
    bool _storeComingSoon = false;
    bool _storeNotif = false;
    Engine::Ref<Engine::SceneObject> _storeComingSoonObject;
    Engine::Ref<Engine::SceneObject> _storeNotifObject;
    bool _showIncrementalButtonsGroup = false;
    Engine::Ref<Engine::CanvasGroup> _incrementalButtonsGroup;
    float _incrementalButtonsGroupDelayBefore = 2.f;
    float _incrementalButtonsGroupApparitionDuration = 0.5f;
};
