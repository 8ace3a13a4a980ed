#pragma once
// The boost a runner holds (its last child): for 5 s the runner covers its own speed × SpeedMultiplier per
// second, the player's gauge running out over those 5 s; then it removes itself.
//
// A SpeedMultiplier at or below 1 slows (or, at 0, stops) the runner instead: a warning says so.
//
// Scene files: "BoostCtrl": {"SpeedMultiplier": 1.6}

#include "game/powerups/PowerUpCtrl.h"

class BoostCtrl : public PowerUpCtrl {
    ENGINE_CLASS(BoostCtrl, PowerUpCtrl)
public:
    /// seconds a boost lasts
    static constexpr float c_Duration = 5.f;

    static void Reflect(Engine::ClassBuilder<BoostCtrl>& r);

    /// factor on the runner's own speed while the boost lasts, > 1 to speed it up
    float SpeedMultiplier = 0.f;
    /// set when the boost ends by its own timer
    bool Destroying = false;

    /// The end of the boost: the controller's object goes.
    void DestroyThis();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsTick() override;
    void OnDestroy() override;
};
