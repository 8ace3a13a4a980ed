#pragma once
// The developer's level navigation: a row of five buttons along the bottom of the screen, drawn in the overlay
// pass of development builds while a level scene is active (never in the entry scene). They step the stored level
// back or on, go back to the menu, reload the scene, or wipe every stored setting; all but the reload go through
// the entry scene, which then opens the scene of the (new) stored level.
//
//   PREV      level − 1 (never below 0), then the entry scene
//   MENU      the entry scene
//   RELOAD    the active scene again
//   RESET     every stored setting deleted, level 0, then the entry scene
//   NEXT      level + 1, then the entry scene
//
// The object survives scene loads. The entry scene makes one each time it loads; a later one finds the first and
// removes its own object, so the row is drawn (and acted on) once.
//
// Scene files: "ReLoader": {} on a root object of the entry scene, alone or with other overlays that should last.

#include "engine/core/Behaviour.h"

class ReLoader : public Engine::Behaviour {
    ENGINE_CLASS(ReLoader, Engine::Behaviour)
public:
    /// pixels: the buttons' height, and their top edge's distance from the bottom of the screen
    static constexpr float c_ButtonHeight = 96.f;
    static constexpr float c_RowOffset = 104.f;
    /// pixels per line of the buttons' labels
    static constexpr float c_FontSize = 32.f;

    void OnCreate() override;
    void OnOverlay() override;
};
