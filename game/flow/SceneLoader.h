#pragma once
// The developer's scene picker: one full-width button per level scene of the build (build index 1 and up, the
// entry scene has none), stacked down the screen in the overlay pass, each labelled with its scene's file name;
// a press loads that scene. It draws in every build, so scenes keep it where a picker is wanted (the entry
// scene, under a DevelopmentOnly object).
//
// With n scenes in the build on a screen H pixels high, each button is H / n pixels high (integer division) and
// button i's top edge sits at (H / n) × i − (H / n) / 2: six scenes on a 1920-pixel screen give five buttons 320
// high at 160, 480, 800, 1120 and 1440. Fewer than two scenes draw nothing.
//
// Not to be confused with Engine::SceneLoader, the engine module that loads scenes (which this one uses): files
// name this behaviour "SceneLoader", and the engine's module is not a class files can name.
//
// Scene files: "SceneLoader": {}

#include "engine/core/Behaviour.h"

#include <string>

class SceneLoader : public Engine::Behaviour {
    ENGINE_CLASS(SceneLoader, Engine::Behaviour)
public:
    /// pixels per line of the buttons' labels
    static constexpr float c_FontSize = 64.f;

    void OnOverlay() override;

    /// The label of a scene: its file name without folder and extension ("levels/Level2" → "Level2"), empty
    /// for none.
    static std::string LabelOf(const std::string& sceneName);
};
