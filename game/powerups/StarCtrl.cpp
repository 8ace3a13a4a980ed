/*
 * Switches star mode on for the runner it hangs on, keeps it going and undoes it. The first frame
 * turns the effects on, sets m_On and schedules DestroyThis; physics ticks add the extra speed,
 * and a StarObj restarts the timer. On a timed end DestroyThis clears Starred and the trigger, and
 * OnDestroy undoes the rest. On an early end OnDestroy does both parts; Destroying tells the two
 * apart.
 */
#include "game/powerups/StarCtrl.h"

#include "game/powerups/FollowGO.h"
#include "game/powerups/PowerUpRunner.h"
#include "game/race/RunnerBody.h"

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENGINE_REGISTER(StarCtrl)

void StarCtrl::Reflect(Engine::ClassBuilder<StarCtrl>& r) {
    r.Field("SpeedMultiplier", &StarCtrl::SpeedMultiplier);
    r.Field("Destroying", &StarCtrl::Destroying).ReadOnly();
    r.Field("StarTrail", &StarCtrl::StarTrail);
    r.Field("TrailObj", &StarCtrl::TrailObj).ReadOnly();
    r.Method("DestroyThis", &StarCtrl::DestroyThis);
}

void StarCtrl::OnCreate() {
    if (SpeedMultiplier <= 1.f)
        Engine::Log::Warning("StarCtrl '{}': SpeedMultiplier {} is not above 1; star mode slows its runner down",
                             Object().Name(), SpeedMultiplier);
}

void StarCtrl::OnFirstFrame() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    if (!runner) {
        Engine::Log::Warning("StarCtrl '{}': not on a runner; no star mode", Object().Name());
        return;
    }
    Engine::SceneObject* trail = RunnerBody::SpawnAt(GetWorld(), StarTrail, Object().Position(), StarTrail.Rotation(),
                                                     "StarCtrl '" + Object().Name() + "': StarTrail");
    TrailObj = trail ? trail->Handle() : Engine::Ref<Engine::SceneObject>();
    if (FollowGO* follow = trail ? trail->Get<FollowGO>() : nullptr)
        follow->Target = Object().Handle();
    else if (trail)
        Engine::Log::Warning("StarCtrl '{}': the trail '{}' has no FollowGO; it stays behind", Object().Name(),
                             trail->Name());

    if (Engine::SceneObject* effect = runner.StarEffect()) effect->SetActive(true);
    runner.ShowGauge(c_Duration);
    runner.StarMaterial();
    runner.SetStarred(true);
    runner.Play("metarig|Run");
    RunnerBody::SetTrigger(*runner.object, true);
    Schedule("DestroyThis", c_Duration);
    // Set last, and not reached without a runner: m_On then stays false, so physics ticks move
    // nothing and OnDestroy toggles no material back.
    m_On = true;
}

void StarCtrl::OnPhysicsTick() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    if (!m_On || !runner) return;
    // Adds just the extra share, since the runner already moves at its own speed: at speed 10 and
    // multiplier 1.4 this is 10 × 0.4 = 4 units per second, 14 in total.
    runner.object->Translate(runner.object->Forward() * runner.Speed() * (SpeedMultiplier - 1.f) * GetTime().deltaTime);
}

void StarCtrl::OnTriggerEnter(const Engine::Contact& contact) {
    if (!contact.CompareTag("StarObj") || contact.otherObject->IsDestroying()) return;
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    GetWorld().Destroy(contact.otherObject);
    Engine::Log::Info("Power-up: {} took StarObj; star mode runs {} s again", runner.Who(), c_Duration);
    runner.ShowGauge(c_Duration);
    // Without the cancel the earlier timer would still fire: with a StarObj taken at 3 s, star
    // mode would end at 5 s instead of 8 s.
    Cancel("DestroyThis");
    Schedule("DestroyThis", c_Duration);
}

void StarCtrl::DestroyThis() {
    Destroying = true;
    SetEndReason("timed out");
    if (const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent())) {
        runner.SetStarred(false);
        RunnerBody::SetTrigger(*runner.object, false);
    }
    GetWorld().Destroy(&Object());
}

void StarCtrl::OnDestroy() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    // A runner that is itself being destroyed needs nothing restored, so its effect and material
    // are left as they are.
    if (!runner || runner.object->IsDestroying()) return;
    if (m_On) {
        if (Engine::SceneObject* trail = TrailObj.Get()) GetWorld().Destroy(trail);
        if (Engine::SceneObject* effect = runner.StarEffect()) effect->SetActive(false);
        runner.StarMaterial();
        if (!Destroying) {
            runner.SetStarred(false);
            RunnerBody::SetTrigger(*runner.object, false);
        }
    }
    LogEnd(runner, "Star");
}
