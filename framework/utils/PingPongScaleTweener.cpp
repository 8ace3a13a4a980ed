/*
 * Scales the object back and forth by chaining two tweens, the completion of each starting the
 * other while _started holds. _repeat is checked and lowered only in Ping, so a counted run ends
 * there, after Pong has brought the scale back to _from.
 */
#include "framework/utils/PingPongScaleTweener.h"

#include "engine/anim/TweenSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace BaseTemplate::Utils {

ENGINE_REGISTER(PingPongScaleTweener)

void PingPongScaleTweener::Reflect(Engine::ClassBuilder<PingPongScaleTweener>& r) {
    r.Field("_playOnCreate", &PingPongScaleTweener::_playOnCreate);
    r.Field("_from", &PingPongScaleTweener::_from);
    r.Field("_to", &PingPongScaleTweener::_to);
    r.Field("_duration", &PingPongScaleTweener::_duration);
    r.Field("Curve", &PingPongScaleTweener::Curve);
}

void PingPongScaleTweener::OnCreate() {
    if (!_playOnCreate) return;
    _started = true;
    _repeat = -1;
    Ping();
}

void PingPongScaleTweener::StartTween(int repeat) {
    _started = true;
    _repeat = repeat;
    Ping();
}

void PingPongScaleTweener::Ping() {
    // With StartTween(2) the first Ping leaves 1, the second leaves 0 and the third returns
    // without a tween. -1 is never lowered, so it never runs out.
    if (_repeat > 0)
        --_repeat;
    else if (_repeat != -1)
        return;
    Engine::Tween tween = GetWorld().GetModule<Engine::TweenSystem>().ScaleLocal(&Object(), _to, _duration);
    if (!Curve.Empty()) tween.SetEase(Curve);
    // The callback keeps a handle instead of this, because the behaviour may be gone when the
    // tween completes.
    const Engine::Ref<PingPongScaleTweener> self = Handle<PingPongScaleTweener>();
    tween.OnComplete([self] {
        if (PingPongScaleTweener* t = self.Get(); t && t->_started) t->Pong();
    });
}

void PingPongScaleTweener::Pong() {
    Engine::Tween tween = GetWorld().GetModule<Engine::TweenSystem>().ScaleLocal(&Object(), _from, _duration);
    if (!Curve.Empty()) tween.SetEase(Curve);
    const Engine::Ref<PingPongScaleTweener> self = Handle<PingPongScaleTweener>();
    tween.OnComplete([self] {
        if (PingPongScaleTweener* t = self.Get(); t && t->_started) t->Ping();
    });
}

void PingPongScaleTweener::Stop(bool instant) {
    GetWorld().GetModule<Engine::TweenSystem>().KillAll(&Object());
    // Cleared before Pong, so the callback of the closing shrink finds it false and starts no
    // further Ping.
    _started = false;
    if (instant)
        Object().SetLocalScale(_from);
    else
        Pong();
}

} // namespace BaseTemplate::Utils
