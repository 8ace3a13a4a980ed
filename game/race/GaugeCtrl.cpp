/*
 * Shows a timed bar that hides in one of two ways: by the call AnimationPlay schedules, or early,
 * when the per-frame check finds too few children on the runner.
 */
#include "game/race/GaugeCtrl.h"

#include "game/race/Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

ENGINE_REGISTER(GaugeCtrl)

void GaugeCtrl::Reflect(Engine::ClassBuilder<GaugeCtrl>& r) { r.Method("DeactivateThis", &GaugeCtrl::DeactivateThis); }

void GaugeCtrl::AnimationPlay(float Timer) {
    // Drops the hide still pending from an earlier run, which would otherwise cut this one short.
    Cancel("DeactivateThis");
    Engine::Log::Info("{}", Timer);
    // Written as a negation so that NaN is turned away too; the division below needs a positive
    // value.
    if (!(Timer > 0.f)) {
        // A power-up without duration: nothing to run out.
        Engine::Log::Warning("GaugeCtrl '{}': duration {} is not above 0; the gauge hides", Object().Name(), Timer);
        DeactivateThis();
        return;
    }
    Schedule("DeactivateThis", Timer);
    auto* animator = Get<Engine::Animator>();
    if (!animator) {
        Engine::Log::Warning("GaugeCtrl '{}': no Animator to run \"GaugeAnimation\" on", Object().Name());
        return;
    }
    // A duration of 5 s gives speed 0.2, so a clip one second long fills the 5 s.
    animator->SetSpeed(1.f / Timer);
    animator->Play("GaugeAnimation", 0.f);
}

void GaugeCtrl::OnFrame() {
    Engine::SceneObject* runner = Object().Parent();
    const Player* player = runner ? runner->Get<Player>() : nullptr;
    if (player && runner->ChildCount() < player->StartChildCount) {
        Cancel("DeactivateThis");
        Object().SetActive(false);
    }
}

void GaugeCtrl::DeactivateThis() { Object().SetActive(false); }
