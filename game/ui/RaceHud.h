#pragma once
// The race's read-outs in front of the lens (the place and the progress bar) show only while the race runs: the
// main menu shows its title where the place sits, and the result screens their own headers.
//
// Scene files: "RaceHud": {"_objects": [{"object": "Camera Rig/Main Camera/Ranking"}]}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"

#include <vector>

class RaceHud : public Engine::Behaviour {
    ENGINE_CLASS(RaceHud, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<RaceHud>& r);

    /// the objects shown during the race and hidden in every other game state
    std::vector<Engine::Ref<Engine::SceneObject>> _objects;

    /// Shows or hides every object.
    void SetShown(bool shown);

    void OnFirstFrame() override;
};
