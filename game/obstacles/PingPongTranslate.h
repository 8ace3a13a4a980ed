#pragma once
// A platform or hazard that travels for ever between where it starts and a target position (both local): it
// waits `secondMovementDuration` seconds at the start, moves out to `targetLocalPosition` over
// `firstMovementDuration` seconds, comes back over `secondMovementDuration` seconds, and so on. The wait is a
// tween to where it already is, so both legs and the wait ease alike (the tween system's default ease).
//
// Scene files: "PingPongTranslate": {"targetLocalPosition": [4, 0, 0], "firstMovementDuration": 1.5,
//   "secondMovementDuration": 1.5}

#include "engine/anim/TweenHandle.h"
#include "engine/core/Behaviour.h"

class PingPongTranslate : public Engine::Behaviour {
    ENGINE_CLASS(PingPongTranslate, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<PingPongTranslate>& r);

    void OnFirstFrame() override;

    /// Heads back to the start over secondMovementDuration; then SecondMovementCallback.
    void FirstMovementCallback();
    /// Heads out to the target over firstMovementDuration; then FirstMovementCallback.
    void SecondMovementCallback();

    /// The tween running now (empty before the first frame).
    Engine::TweenHandle CurrentTween() const { return m_Tween; }

    /// local position of the far end, world units
    Engine::Vec3 targetLocalPosition{0.f};
    /// local position at the first frame: the near end
    Engine::Vec3 initialLocalPosition{0.f};
    /// seconds, ≥ 0: the move out to the target
    float firstMovementDuration = 1.f;
    /// seconds, ≥ 0: the move back, and the pause before the first move out
    float secondMovementDuration = 1.f;

private:
    Engine::TweenHandle m_Tween;
};
