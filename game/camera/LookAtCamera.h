#pragma once
// Turns its object every frame so that its forward axis points at the main camera.
//
// Scene files: "LookAtCamera": {}

#include "engine/core/Behaviour.h"

class LookAtCamera : public Engine::Behaviour {
    ENGINE_CLASS(LookAtCamera, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<LookAtCamera>&) {}
    void OnFrame() override;
};
