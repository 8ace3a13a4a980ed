#pragma once
// A hammer: lies on the course as a pick-up and becomes the hammer its runner carries. Layout: the hammer (this
// behaviour, a solid box collider and a body while it lies) → child 0 the hammer model with its Animator
// ("HammerHitting") → child 0 of that, the head. It lies under a parent object with at least two children: when
// the player's runner takes it, that parent's child 1 is switched on.
//
// Taken (collision enter with a runner, once: a taken hammer reacts to no one): FX on; the runner's held
// power-up goes; the hammer loses its collider and body, plays "HammerHitting" and loses UncollectedEffect; it
// rides one unit above the runner as its last child; its head is tagged "Hammer" and gets a frozen body of its
// own, so that the runners it touches are flattened (they find this behaviour two levels above the head and make
// HitFX). The carrier plays "run with hammer" and, unless Smasher, runs at its speed × SpeedMultiplier; the
// player's gauge runs 8 s; after 8 s the hammer goes.
//
// Scene files: "HammerCtrl": {"SpeedMultiplier": 1.2, "UncollectedEffect": {"object": "..."}, "FX": {"object": ...},
//   "HitFX": {"template": "race/HammerHitFX"}, "Smasher": false}

#include "game/powerups/PowerUpCtrl.h"

#include "engine/scene/TemplateRef.h"

class HammerCtrl : public PowerUpCtrl {
    ENGINE_CLASS(HammerCtrl, PowerUpCtrl)
public:
    /// seconds a hammer is carried
    static constexpr float c_Duration = 8.f;

    static void Reflect(Engine::ClassBuilder<HammerCtrl>& r);

    /// factor on the carrier's own speed (unless Smasher)
    float SpeedMultiplier = 0.f;
    /// effect shown while the hammer lies uncollected; destroyed when it is taken
    Engine::Ref<Engine::SceneObject> UncollectedEffect;
    /// taken: it reacts to no further runner
    bool Done = false;
    /// effect switched on when the hammer is taken
    Engine::Ref<Engine::SceneObject> FX;
    /// effect made on a runner the head hits, at that runner's position with the template's own rotation
    Engine::TemplateRef HitFX;
    /// carrying it gives no speed bonus
    bool Smasher = false;

    /// The end of the carried hammer.
    void DestroyThis();

    void OnFirstFrame() override;
    void OnCollisionEnter(const Engine::Contact& contact) override;
    void OnPhysicsTick() override;
    void OnDestroy() override;
};
