/*
 * Shows the main menu with two optional button groups that appear after the rest. Show first makes
 * both groups transparent, then gives each one either a delayed fade or deactivation according to
 * its flag, and finally runs the base Show and writes the level label. The two groups are timed
 * independently from the moment of Show, so their delays do not add up.
 */
#include "game/ui/CustomizableMainMenuView.h"

#include "engine/core/Log.h"
#include "game/ui/ResultScreen.h"

ENGINE_REGISTER(CustomizableMainMenuView)

void CustomizableMainMenuView::Reflect(Engine::ClassBuilder<CustomizableMainMenuView>& r) {
    using V = CustomizableMainMenuView;
    r.Field("_showSideButtonsGroup", &V::_showSideButtonsGroup);
    r.Field("_sideButtonsGroup", &V::_sideButtonsGroup);
    // Delays and durations are in seconds and registered with a lower bound of 0, since a negative
    // time has no meaning for a fade.
    r.Field("_sideButtonsGroupDelayBefore", &V::_sideButtonsGroupDelayBefore).Range(0.0, 1e6);
    r.Field("_sideButtonsGroupApparitionDuration", &V::_sideButtonsGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_storeComingSoon", &V::_storeComingSoon);
    r.Field("_storeNotif", &V::_storeNotif);
    r.Field("_storeComingSoonObject", &V::_storeComingSoonObject);
    r.Field("_storeNotifObject", &V::_storeNotifObject);
    r.Field("_showIncrementalButtonsGroup", &V::_showIncrementalButtonsGroup);
    r.Field("_incrementalButtonsGroup", &V::_incrementalButtonsGroup);
    r.Field("_incrementalButtonsGroupDelayBefore", &V::_incrementalButtonsGroupDelayBefore).Range(0.0, 1e6);
    r.Field("_incrementalButtonsGroupApparitionDuration", &V::_incrementalButtonsGroupApparitionDuration)
        .Range(0.0, 1e6);
}

void CustomizableMainMenuView::Show(bool _IsInstant) {
    using namespace ResultScreen;
    Engine::World& world = GetWorld();
    // Both groups go to opacity 0 before any fade is made; otherwise they would be visible through
    // their delay and the fade would have nothing to reveal.
    SetAlpha(_sideButtonsGroup, 0.f);
    SetAlpha(_incrementalButtonsGroup, 0.f);
    const int L = m_GameManager ? m_GameManager->CurrentLevel() : 0;
    if (_showSideButtonsGroup) {
        // FadeIn takes the duration before the delay, the reverse of the order in the log line.
        // With the defaults the group starts to appear at 2 s and is full at 2.5 s; _IsInstant
        // does not shorten this.
        FadeIn(world, _sideButtonsGroup, _sideButtonsGroupApparitionDuration, _sideButtonsGroupDelayBefore);
        Engine::Log::Info("Main menu: side buttons group fades in at {:.2f} s over {:.2f} s",
                          _sideButtonsGroupDelayBefore, _sideButtonsGroupApparitionDuration);
        // The store markers are set only along with a shown side group; when the group is hidden
        // their active flags stay as the scene left them.
        if (_storeComingSoonObject) _storeComingSoonObject->SetActive(_storeComingSoon);
        if (_storeNotifObject) _storeNotifObject->SetActive(_storeNotif);
    } else {
        SetGroupActive(_sideButtonsGroup, false);
    }
    if (_showIncrementalButtonsGroup) {
        FadeIn(world, _incrementalButtonsGroup, _incrementalButtonsGroupApparitionDuration,
               _incrementalButtonsGroupDelayBefore);
        Engine::Log::Info("Main menu: incremental buttons group fades in at {:.2f} s over {:.2f} s",
                          _incrementalButtonsGroupDelayBefore, _incrementalButtonsGroupApparitionDuration);
    } else {
        SetGroupActive(_incrementalButtonsGroup, false);
    }
    MainMenuView::Show(_IsInstant);
    // Written after the base Show so that this text is the one that stays. The index counts from
    // 0, so index 4 is displayed as 5, and the 64-bit sum cannot overflow.
    if (m_Level) m_Level->SetText(m_LevelPrefix + std::to_string(int64_t{L} + 1));
}
