#pragma once
// The trampoline a runner holds (its last child): JumpTime seconds after it is attached, the runner is thrown
// with an impulse of 11 along the forward axis of the aiming marker (child 0, aimed by the designer), and the
// marker hides. When the runner lands on an object tagged "Ground " (with its trailing blank), or 4 s after the
// jump, its body is frozen (FREEZE_ALL) so that it runs on without sliding. The trampoline never removes
// itself: it stays the runner's last child until a new pick-up or a hit takes it. No haptic, no gauge.
//
// The template needs a solid collider of its own (at the runner's feet), so that the landing reaches it.
//
// Scene files: "TrampolineCtrl": {"JumpTime": 0.2}

#include "game/powerups/PowerUpCtrl.h"

class TrampolineCtrl : public PowerUpCtrl {
    ENGINE_CLASS(TrampolineCtrl, PowerUpCtrl)
public:
    /// newton-seconds along the marker's forward axis
    static constexpr float c_Impulse = 11.f;
    /// seconds from the jump to the body's freeze at the latest
    static constexpr float c_DoneAfter = 4.f;

    static void Reflect(Engine::ClassBuilder<TrampolineCtrl>& r);

    /// seconds from attachment to the jump, ≥ 0
    float JumpTime = 0.f;
    /// the jump impulse has been given
    bool Jumped = false;

    /// The throw along the marker's forward axis.
    void Jump();
    /// The runner's body freezes (FREEZE_ALL).
    void Done();

    void OnFirstFrame() override;
    void OnCollisionEnter(const Engine::Contact& contact) override;
    void OnDestroy() override;
};
