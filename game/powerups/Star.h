#pragma once
// The star pick-up: a solid piece on the course; the runner that collides with it gets a copy of
// StarModeCollision (StarCtrl and the star-mode trigger, tagged "Star", on its root) as its power-up, replacing
// the one it held, and the pick-up goes. The player's runner feels a light impact.
//
// Scene files: "Star": {"StarModeCollision": {"template": "race/StarPowerUp"}}

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"

class Star : public Engine::Behaviour {
    ENGINE_CLASS(Star, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<Star>& r);

    /// the star mode attached to the runner: StarCtrl and a trigger on its root, which is tagged "Star"
    Engine::TemplateRef StarModeCollision;

    void OnCollisionEnter(const Engine::Contact& contact) override;
};
