/*
 * Speeds its parent runner up by adding extra forward movement each physics tick and leaving the
 * runner's own speed value untouched, so nothing has to be restored at the end. The first-frame
 * hook starts the gauge and the timer together; the timer calls DestroyThis, which notes the
 * reason before the destroy hook logs it.
 */
#include "game/powerups/BoostCtrl.h"

#include "game/powerups/PowerUpRunner.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENGINE_REGISTER(BoostCtrl)

void BoostCtrl::Reflect(Engine::ClassBuilder<BoostCtrl>& r) {
    r.Field("SpeedMultiplier", &BoostCtrl::SpeedMultiplier);
    r.Field("Destroying", &BoostCtrl::Destroying).ReadOnly();
    r.Method("DestroyThis", &BoostCtrl::DestroyThis);
}

void BoostCtrl::OnCreate() {
    if (SpeedMultiplier <= 1.f)
        Engine::Log::Warning("BoostCtrl '{}': SpeedMultiplier {} is not above 1; the boost slows its runner down",
                             Object().Name(), SpeedMultiplier);
}

// Without a runner no timer is scheduled either, so the object stays until something else removes
// it.
void BoostCtrl::OnFirstFrame() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    if (!runner) {
        Engine::Log::Warning("BoostCtrl '{}': not on a runner; it does nothing", Object().Name());
        return;
    }
    runner.ShowGauge(c_Duration);
    runner.Play("metarig|Run");
    Schedule("DestroyThis", c_Duration);
}

void BoostCtrl::OnPhysicsTick() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    // Adds only the share above the runner's own motion: at speed 10 and multiplier 1.6 that is 6
    // units per second, 16 in all.
    if (!runner) return;
    // On top of the runner's own forward motion: speed × SpeedMultiplier in all.
    runner.object->Translate(runner.object->Forward() * runner.Speed() * (SpeedMultiplier - 1.f) * GetTime().deltaTime);
}

void BoostCtrl::DestroyThis() {
    Destroying = true;
    SetEndReason("timed out");
    GetWorld().Destroy(&Object());
}

void BoostCtrl::OnDestroy() { LogEnd(PowerUpRunner::Of(Object().Parent()), "Boost"); }
