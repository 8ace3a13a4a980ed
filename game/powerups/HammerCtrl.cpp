/*
 * Runs a hammer through two states, lying and carried, with Done as the switch between them. The
 * collision hook does the whole change in one go: it drops what the runner held, strips the
 * hammer's own physics, moves it under the runner and starts the timer. From then on the physics
 * tick adds the speed bonus, until DestroyThis or a replacement ends it.
 */
#include "game/powerups/HammerCtrl.h"

#include "game/powerups/PickUp.h"
#include "game/race/RunnerBody.h"

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

ENGINE_REGISTER(HammerCtrl)

void HammerCtrl::Reflect(Engine::ClassBuilder<HammerCtrl>& r) {
    r.Field("SpeedMultiplier", &HammerCtrl::SpeedMultiplier);
    r.Field("UncollectedEffect", &HammerCtrl::UncollectedEffect);
    r.Field("Done", &HammerCtrl::Done);
    r.Field("FX", &HammerCtrl::FX);
    r.Field("HitFX", &HammerCtrl::HitFX);
    r.Field("Smasher", &HammerCtrl::Smasher);
    r.Method("DestroyThis", &HammerCtrl::DestroyThis);
}

void HammerCtrl::OnFirstFrame() {
    // A hammer taken before its first frame already hangs under the runner, so the checks on its
    // resting place no longer apply.
    if (Done) return;
    const Engine::SceneObject* parent = Object().Parent();
    if (!parent || parent->ChildCount() < 2)
        Engine::Log::Warning("HammerCtrl '{}': lies under no parent with a second child; nothing is switched on when "
                             "the player takes it",
                             Object().Name());
    if (!Smasher && SpeedMultiplier <= 1.f)
        Engine::Log::Warning("HammerCtrl '{}': SpeedMultiplier {} is not above 1; carrying it slows its runner down",
                             Object().Name(), SpeedMultiplier);
    if (!Object().Child(0) || !Object().Child(0)->Child(0))
        Engine::Log::Warning("HammerCtrl '{}': no head (child 0 of child 0); it flattens no one", Object().Name());
}

void HammerCtrl::OnCollisionEnter(const Engine::Contact& contact) {
    if (Done) return;
    const PowerUpRunner runner = PickUp::Taker(*this, contact);
    if (!runner) return;
    Engine::World& world = GetWorld();
    Engine::SceneObject& hammer = Object();
    Engine::SceneObject& carrier = *runner.object;

    if (runner.IsPlayer()) {
        PickUp::LightImpact(world);
        // Still where it lies: the hammer's group shows its next part.
        if (Engine::SceneObject* next = hammer.Parent() ? hammer.Parent()->Child(1) : nullptr) next->SetActive(true);
    }
    if (Engine::SceneObject* fx = FX.Get()) fx->SetActive(true);
    // Must come before SetParent: the held power-up is found as the runner's last child, and
    // afterwards that would be this hammer.
    PickUp::DropHeld(runner, runner.StartChildCount());

    if (auto* box = hammer.Get<Engine::BoxCollider>()) world.Destroy(box);
    if (auto* body = hammer.Get<Engine::RigidBody>()) world.Destroy(body);
    Engine::SceneObject* model = hammer.Child(0);
    RunnerBody::Play(model, "HammerHitting");
    if (Engine::SceneObject* effect = UncollectedEffect.Get()) world.Destroy(effect);

    hammer.SetPositionAndRotation(carrier.Position() + carrier.Up(), carrier.Rotation());
    hammer.SetParent(&carrier, true);
    // The head gets a body of its own because the hammer's was just removed; freezing it keeps
    // physics from moving it away from the model.
    if (Engine::SceneObject* head = model ? model->Child(0) : nullptr) {
        head->SetTag("Hammer");
        head->AddBehaviour<Engine::RigidBody>()->SetConstraints(Engine::RigidBodyConstraints::FREEZE_ALL);
    }
    Done = true;
    runner.ShowGauge(c_Duration);
    runner.Play("run with hammer");
    Schedule("DestroyThis", c_Duration);
    Engine::Log::Info("Power-up: {} took Hammer", runner.Who());
}

void HammerCtrl::OnPhysicsTick() {
    if (!Done || Smasher) return;
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    if (!runner) return;
    // Only the bonus is added: at speed 10 and multiplier 1.2 that is 2 units per second. A
    // multiplier below 1 gives a negative step, backwards against the runner's own motion.
    runner.object->Translate(runner.object->Forward() * runner.Speed() * (SpeedMultiplier - 1.f) * GetTime().deltaTime);
}

void HammerCtrl::DestroyThis() {
    SetEndReason("timed out");
    GetWorld().Destroy(&Object());
}

void HammerCtrl::OnDestroy() {
    // A hammer that goes while still lying was never anyone's power-up, so no end is logged for
    // it.
    if (Done) LogEnd(PowerUpRunner::Of(Object().Parent()), "Hammer");
}
