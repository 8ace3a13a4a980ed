#pragma once
// The jetpack pick-up: a solid piece on the course; the runner that collides with it gets a copy of JetpackObj
// (JetpackCtrl with its ground-detecting trigger) as its power-up, replacing the one it held, and the pick-up
// goes. The player's runner feels a light impact.
//
// Scene files: "Jetpack": {"JetpackObj": {"template": "race/JetpackPowerUp"}}

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"

class Jetpack : public Engine::Behaviour {
    ENGINE_CLASS(Jetpack, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<Jetpack>& r);

    /// the power-up attached to the runner (JetpackCtrl on its root)
    Engine::TemplateRef JetpackObj;

    void OnCollisionEnter(const Engine::Contact& contact) override;
};
