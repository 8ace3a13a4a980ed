/*
 * Throws the runner along the marker, then freezes its body again. OnFirstFrame schedules Jump;
 * Jump loosens the constraints, gives the impulse and schedules Done, which a touch of the landing
 * ground can call earlier. The object stays attached after that, and OnDestroy writes its end
 * line.
 */
#include "game/powerups/TrampolineCtrl.h"

#include "game/powerups/PowerUpRunner.h"
#include "game/race/RunnerBody.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"

ENGINE_REGISTER(TrampolineCtrl)

using Engine::RigidBodyConstraints;

void TrampolineCtrl::Reflect(Engine::ClassBuilder<TrampolineCtrl>& r) {
    r.Field("JumpTime", &TrampolineCtrl::JumpTime);
    r.Field("Jumped", &TrampolineCtrl::Jumped).ReadOnly();
    r.Method("Jump", &TrampolineCtrl::Jump);
    r.Method("Done", &TrampolineCtrl::Done);
}

void TrampolineCtrl::OnFirstFrame() { Schedule("Jump", JumpTime); }

void TrampolineCtrl::Jump() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    if (!runner) {
        Engine::Log::Warning("TrampolineCtrl '{}': not on a runner; no jump", Object().Name());
        return;
    }
    Jumped = true;
    // Has to come before the impulse: a body whose position is still frozen would not be thrown.
    RunnerBody::SetConstraints(*runner.object, RigidBodyConstraints::FREEZE_ROTATION);
    Engine::SceneObject* marker = Object().Child(0);
    if (!marker) {
        Engine::Log::Warning("TrampolineCtrl '{}': no aiming marker (child 0); the runner is not thrown",
                             Object().Name());
    } else {
        // A runner without a RigidBody gets no impulse, yet the marker still hides and Done is
        // still scheduled.
        if (auto* body = runner.object->Get<Engine::RigidBody>()) body->AddImpulse(marker->Forward() * c_Impulse);
        marker->SetActive(false);
    }
    Schedule("Done", c_DoneAfter);
}

void TrampolineCtrl::Done() {
    if (const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent()))
        RunnerBody::SetConstraints(*runner.object, RigidBodyConstraints::FREEZE_ALL);
}

void TrampolineCtrl::OnCollisionEnter(const Engine::Contact& contact) {
    // The landing ground's tag ends in a blank; a pending Done stays and does the same again.
    if (Jumped && contact.CompareTag("Ground ")) Done();
}

void TrampolineCtrl::OnDestroy() { LogEnd(PowerUpRunner::Of(Object().Parent()), "Trampoline"); }
