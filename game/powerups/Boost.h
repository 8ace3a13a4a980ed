#pragma once
// The boost pick-up: a solid piece on the course; the runner that collides with it gets a copy of BoostObj
// (BoostCtrl on its root) as its power-up, replacing the one it held, and the pick-up goes. The player's runner
// feels a light impact.
//
// Scene files: "Boost": {"BoostObj": {"template": "race/BoostPowerUp"}}

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"

class Boost : public Engine::Behaviour {
    ENGINE_CLASS(Boost, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<Boost>& r);

    /// the power-up attached to the runner (BoostCtrl on its root)
    Engine::TemplateRef BoostObj;

    void OnCollisionEnter(const Engine::Contact& contact) override;
};
