#pragma once
// The shield's bubble (a child of the attached copy's root, so the runner is its grandparent): bullets that
// enter it are destroyed, and the runner, Shielded from the pick-up on, ignores hammers, stars, balls and
// bullets. After 5 s the shield goes, the copy's root with it, and the runner is no longer Shielded.
//
// Scene files: "ShieldCtrl": {} beside the bubble's trigger.

#include "game/powerups/PowerUpCtrl.h"

class ShieldCtrl : public PowerUpCtrl {
    ENGINE_CLASS(ShieldCtrl, PowerUpCtrl)
public:
    /// seconds a shield lasts
    static constexpr float c_Duration = 5.f;

    static void Reflect(Engine::ClassBuilder<ShieldCtrl>& r);

    /// The end of the shield: the attached copy goes, this bubble with it.
    void DestroyThis();

    void OnFirstFrame() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;
    void OnDestroy() override;

private:
    /// The runner: the bubble's grandparent.
    Engine::SceneObject* Runner() const;
};
