#pragma once
// The shield pick-up: a solid piece on the course; the runner that collides with it is Shielded at once and gets
// a copy of ShieldObj as its last child (the bubble, with ShieldCtrl, one level below the copy's root), replacing
// the power-up it held, and the pick-up goes. No haptic, no gauge.
//
// An AI runner drops its power-up when it has more than 11 children (the AI runner template's own count); an AI
// runner whose own count is not 11 gets a warning.
//
// Scene files: "Shield": {"ShieldObj": {"template": "race/ShieldPowerUp"}}

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"

class Shield : public Engine::Behaviour {
    ENGINE_CLASS(Shield, Engine::Behaviour)
public:
    /// children of an AI runner of its own: more are an attached power-up
    static constexpr int c_AIChildren = 11;

    static void Reflect(Engine::ClassBuilder<Shield>& r);

    /// attached to the runner: its root becomes the runner's last child, ShieldCtrl sits on a child of the root
    Engine::TemplateRef ShieldObj;

    void OnCollisionEnter(const Engine::Contact& contact) override;
};
