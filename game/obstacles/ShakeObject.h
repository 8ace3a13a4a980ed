#pragma once
// Shakes its object about its rest position for a while: every `_shakeFrequency` seconds the local position
// jumps to the rest position plus a random point of the unit sphere (from the World's shared random generator)
// scaled by `_shakeAmount` and by the shake curve at the normalised time of the shake. Frozen axes stay put. When
// the time is up the object is put back exactly at rest and the steps stop. A shake started while another runs
// restarts the clock but keeps the first rest position, so overlapping shakes never drift.
//
// Shake is meant for scene wiring (an event or a button); nothing in the game's code calls it.
//
// Scene files: "ShakeObject": {"_shakeAmount": 0.2, "_shakeFrequency": 0.05,
//   "_shakeCurve": {"keys": [[0, 1], [1, 0]]}, "_FreezeX": false, "_FreezeY": false, "_FreezeZ": false}

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"

class ShakeObject : public Engine::Behaviour {
    ENGINE_CLASS(ShakeObject, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<ShakeObject>& r);

    /// Starts (or restarts) a shake lasting `duration` seconds of game time; ≤ 0 puts the object back at once.
    void Shake(float duration);
    /// One shake step; reached through a repeating scheduled call while a shake runs.
    void Wave();

    /// True while a shake runs (a step is pending).
    bool IsShaking() const { return IsPending("Wave"); }
    /// The rest position the shake moves about (local, world units).
    const Engine::Vec3& StartLocalPosition() const { return _startLocalPos; }

    /// world units, ≥ 0: the largest displacement
    float _shakeAmount = 0.2f;
    /// seconds between shake steps, ≥ 0 (0: every frame)
    float _shakeFrequency = 0.05f;
    /// factor of the shake size over the shake's normalised time 0..1; by default it fades from 1 to 0
    Engine::AnimationCurve _shakeCurve = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    /// axes that do not shake
    bool _FreezeX = false;
    bool _FreezeY = false;
    bool _FreezeZ = false;

private:
    /// seconds the current shake lasts
    float _duration = 0.f;
    /// seconds of game time since the game started, when the current shake began
    float _startTime = 0.f;
    /// local position to come back to
    Engine::Vec3 _startLocalPos{0.f};
};
