#pragma once
// The trampoline pick-up: a solid piece on the course; the runner that collides with it gets a copy of
// Trajectory (TrampolineCtrl, its aiming marker as child 0) as its power-up, replacing the one it held, and the
// pick-up goes. No haptic.
//
// Scene files: "Trampoline": {"Trajectory": {"template": "race/TrampolinePowerUp"}}

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"

class Trampoline : public Engine::Behaviour {
    ENGINE_CLASS(Trampoline, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<Trampoline>& r);

    /// the power-up attached to the runner (TrampolineCtrl on its root, the aiming marker its child 0)
    Engine::TemplateRef Trajectory;

    void OnCollisionEnter(const Engine::Contact& contact) override;
};
