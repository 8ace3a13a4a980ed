/*
 * Flies a runner by moving it directly while its body is frozen and its collider is a trigger. The
 * first-frame hook takes the runner out of normal physics and schedules the later phases; the
 * physics tick moves it according to UpTime, GoingDown and DownTime, while the trigger hooks keep
 * Grounded up to date. Every ending passes through OnDestroy, which reads Grounded to choose
 * between landing and falling, so the runner's state is restored there and not in DestroyThis.
 */
#include "game/powerups/JetpackCtrl.h"

#include "game/powerups/PowerUpRunner.h"
#include "game/race/RunnerBody.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENGINE_REGISTER(JetpackCtrl)

using Engine::RigidBodyConstraints;

void JetpackCtrl::Reflect(Engine::ClassBuilder<JetpackCtrl>& r) {
    r.Field("UpTime", &JetpackCtrl::UpTime);
    r.Field("DownTime", &JetpackCtrl::DownTime);
    r.Field("GoingDown", &JetpackCtrl::GoingDown).ReadOnly();
    r.Field("Grounded", &JetpackCtrl::Grounded).ReadOnly();
    r.Method("AnimationHelper", &JetpackCtrl::AnimationHelper);
    r.Method("GoDown", &JetpackCtrl::GoDown);
    r.Method("DestroyThis", &JetpackCtrl::DestroyThis);
}

void JetpackCtrl::OnFirstFrame() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    if (!runner) {
        Engine::Log::Warning("JetpackCtrl '{}': not on a runner; it does nothing", Object().Name());
        return;
    }
    RunnerBody::SetConstraints(*runner.object, RigidBodyConstraints::FREEZE_ALL);
    RunnerBody::SetTrigger(*runner.object, true);
    runner.ShowGauge(c_EndAt);
    runner.SetStarred(true);
    runner.SetJetpacked(true);
    Schedule("AnimationHelper", c_AnimationAt);
    Schedule("GoDown", c_GoDownAt);
    Schedule("DestroyThis", c_EndAt);
    // Tells OnDestroy that there are changes to undo; the physics tick also waits for it.
    m_Lifted = true;
}

void JetpackCtrl::AnimationHelper() { PowerUpRunner::Of(Object().Parent()).Play("flying jetpack"); }

void JetpackCtrl::GoDown() { GoingDown = true; }

void JetpackCtrl::DestroyThis() {
    SetEndReason("timed out");
    GetWorld().Destroy(&Object());
}

void JetpackCtrl::OnPhysicsTick() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    if (!m_Lifted || !runner) return;
    Engine::SceneObject& body = *runner.object;
    const float dt = GetTime().deltaTime;
    UpTime -= dt;
    // The time is reduced before the test, so the tick that reaches zero does not move: at 0.02 s
    // a tick, 1 s gives about 49 steps of 0.2 units. The descent counts the same way, so equal
    // times bring the runner back to about its starting height.
    if (UpTime > 0.f) body.Translate(body.Up() * c_ClimbSpeed * dt);
    if (!GoingDown) {
        body.Translate(body.Forward() * c_ForwardBonus * dt);
        return;
    }
    DownTime -= dt;
    if (DownTime > 0.f) body.Translate(-body.Up() * c_ClimbSpeed * dt);
}

void JetpackCtrl::OnTriggerEnter(const Engine::Contact& contact) {
    if (!contact.CompareTag("Ground")) return;
    Grounded = true;
    // Ground met before the descent is only recorded, since the flight starts there. A runner
    // already touching it when the descent begins gets no new enter; the timer then ends the
    // flight and Grounded still makes it a landing.
    if (GoingDown && !IsDestroying()) {
        // Keeps the timer from firing later and replacing "landed" with "timed out".
        Cancel("DestroyThis");
        SetEndReason("landed");
        GetWorld().Destroy(&Object());
    }
}

void JetpackCtrl::OnTriggerExit(const Engine::Contact& contact) {
    if (contact.CompareTag("Ground")) Grounded = false;
}

void JetpackCtrl::OnDestroy() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    // A runner that is itself being destroyed needs no landing or respawn.
    if (!runner || runner.object->IsDestroying()) return;
    if (!m_Lifted) {
        // Replaced in the frame it was attached: the runner was never lifted, so it neither lands nor falls.
        LogEnd(runner, "Jetpack");
        return;
    }
    Engine::SceneObject& body = *runner.object;
    RunnerBody::SetConstraints(body, RigidBodyConstraints::FREEZE_ROTATION);
    runner.SetStarred(false);
    runner.SetJetpacked(false);
    // An empty reason counts as the jetpack's own end; another reason is kept in the log, with ",
    // fell" added when the runner drops.
    const bool ownTimer = EndReason().empty() || EndReason() == "timed out";
    if (Grounded) {
        RunnerBody::SetTrigger(body, false);
        LogEndAs(runner, "Jetpack", ownTimer ? std::string("landed") : EndReason());
        return;
    }
    // Not over ground: the runner drops through the course (its collider stays a trigger) and reappears. The
    // power-up held now, if any, is not this jetpack: a pick-up that replaced it attached its own copy as the
    // last child, and that one stays.
    RunnerBody::SetConstraints(body, RigidBodyConstraints::NONE);
    // Cancelled before the next line so that this cannot touch the new Respawn. That one is
    // scheduled on the runner's behaviour because this one is going away.
    RunnerBody::CancelRecovery(runner.Body());
    runner.Body().Schedule("Respawn", runner.RespawnTimer());
    runner.StopRacing();
    runner.SetStarred(true);
    runner.Play("metarig|Death");
    LogEndAs(runner, "Jetpack", ownTimer ? std::string("fell") : EndReason() + ", fell");
}
