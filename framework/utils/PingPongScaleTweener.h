#pragma once
// Pulses its object's scale: a ping grows it to `_to`, a pong shrinks it back to `_from`, each over `_duration`
// with the designer's curve as ease, the two chaining while started. StartTween(n) plays n peaks and rests at
// `_from`; -1 pulses forever; 0 does nothing. Stop ends the pulse, at once or by shrinking back.
//
// Scene files: "PingPongScaleTweener": {"_playOnCreate": true, "_from": [1, 1, 1], "_to": [1.2, 1.2, 1.2],
//   "_duration": 0.5, "Curve": {"keys": [[0, 0], [1, 1]]}}

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"

namespace BaseTemplate::Utils {

class PingPongScaleTweener : public Engine::Behaviour {
    ENGINE_CLASS(PingPongScaleTweener, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<PingPongScaleTweener>& r);
    void OnCreate() override;

    /// Plays `repeat` peaks (-1: forever).
    void StartTween(int repeat);
    /// Stops pulsing: kills the running tweens, then rests at `_from` at once or shrinks back to it.
    void Stop(bool instant);

    /// seconds of one half-cycle
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    /// Peaks still to play (-1: forever).
    int Repeat() const { return _repeat; }
    bool IsStarted() const { return _started; }

    /// the ease of every half-cycle (empty: the tween system's default ease)
    Engine::AnimationCurve Curve;

private:
    void Ping();
    void Pong();

    bool _playOnCreate = false;
    Engine::Vec3 _from{0.f, 0.f, 0.f};
    Engine::Vec3 _to{0.f, 0.f, 0.f};
    float _duration = 0.f;
    int _repeat = -1;
    bool _started = false;
};

} // namespace BaseTemplate::Utils
