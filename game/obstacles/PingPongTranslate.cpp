/*
 * Moves an object back and forth with two tweens that start each other. OnFirstFrame records the
 * near end and enters the loop; from then on each callback starts one leg, and that leg's
 * completion calls the other callback. Both ends are absolute local positions, so errors do not
 * add up over many rounds.
 */
#include "game/obstacles/PingPongTranslate.h"

#include "engine/anim/TweenSystem.h"
#include "engine/core/World.h"

ENGINE_REGISTER(PingPongTranslate)

void PingPongTranslate::Reflect(Engine::ClassBuilder<PingPongTranslate>& r) {
    r.Field("targetLocalPosition", &PingPongTranslate::targetLocalPosition);
    r.Field("initialLocalPosition", &PingPongTranslate::initialLocalPosition).ReadOnly();
    r.Field("firstMovementDuration", &PingPongTranslate::firstMovementDuration).Range(0, 1000);
    r.Field("secondMovementDuration", &PingPongTranslate::secondMovementDuration).Range(0, 1000);
    r.Method("FirstMovementCallback", &PingPongTranslate::FirstMovementCallback);
    r.Method("SecondMovementCallback", &PingPongTranslate::SecondMovementCallback);
}

void PingPongTranslate::OnFirstFrame() {
    // The start has to be read before the first tween is made, since that tween already uses it as
    // its goal.
    initialLocalPosition = Object().LocalPosition();
    FirstMovementCallback();
}

void PingPongTranslate::FirstMovementCallback() {
    // The link stops the loop once this behaviour goes, even if its object stays.
    m_Tween = GetWorld()
                  .GetModule<Engine::TweenSystem>()
                  .MoveLocal(&Object(), initialLocalPosition, secondMovementDuration)
                  .OnComplete([this] { SecondMovementCallback(); })
                  .SetLink(Handle());
}

// With 1.5 s for the first duration and 1 s for the second, the object waits until 1 s, arrives at
// 2.5 s, is back at 3.5 s and leaves again without another wait.
void PingPongTranslate::SecondMovementCallback() {
    m_Tween = GetWorld()
                  .GetModule<Engine::TweenSystem>()
                  .MoveLocal(&Object(), targetLocalPosition, firstMovementDuration)
                  .OnComplete([this] { FirstMovementCallback(); })
                  .SetLink(Handle());
}
