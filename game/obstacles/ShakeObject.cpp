/*
 * Shakes an object by repeated random offsets from a saved rest position. Shake stores the clock
 * and the rest position and starts the repeating Wave; Wave works out the progress from the clock,
 * places the object and cancels itself when the time is up. The pending Wave doubles as the sign
 * that a shake is running.
 */
#include "game/obstacles/ShakeObject.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <limits>

ENGINE_REGISTER(ShakeObject)

namespace {
constexpr const char* c_Wave = "Wave";
}

void ShakeObject::Reflect(Engine::ClassBuilder<ShakeObject>& r) {
    r.Field("_shakeAmount", &ShakeObject::_shakeAmount).Range(0, 1000);
    r.Field("_shakeFrequency", &ShakeObject::_shakeFrequency).Range(0, 1000);
    r.Field("_shakeCurve", &ShakeObject::_shakeCurve);
    r.Field("_FreezeX", &ShakeObject::_FreezeX);
    r.Field("_FreezeY", &ShakeObject::_FreezeY);
    r.Field("_FreezeZ", &ShakeObject::_FreezeZ);
    r.Field("_duration", &ShakeObject::_duration).ReadOnly();
    r.Field("_startTime", &ShakeObject::_startTime).ReadOnly();
    r.Field("_startLocalPos", &ShakeObject::_startLocalPos).ReadOnly();
    r.Method("Wave", &ShakeObject::Wave);
}

void ShakeObject::Shake(float duration) {
    _duration = duration;
    _startTime = static_cast<float>(GetTime().time);
    // While a shake runs the object sits off its rest position: keep the first one.
    if (!IsPending(c_Wave)) _startLocalPos = Object().LocalPosition();
    // This comes after the IsPending test above, which would otherwise always see no running shake
    // and take a displaced position as rest.
    Cancel(c_Wave);
    ScheduleRepeating(c_Wave, 0.f, _shakeFrequency);
}

void ShakeObject::Wave() {
    const float elapsed = static_cast<float>(GetTime().time) - _startTime;
    // A shake of no length is over at once (0 / 0 would never compare as past its end).
    const float t = _duration > 0.f ? elapsed / _duration : std::numeric_limits<float>::infinity();
    // With the default curve and amount, 0.5 s into a 2 s shake t is 0.25, the curve gives 0.75
    // and the offset is at most 0.15.
    const float size = _shakeAmount * _shakeCurve.Evaluate(Engine::Clamp01(t));
    Engine::Vec3 offset = GetRandom().InsideUnitSphere() * size;
    if (_FreezeX) offset.x = 0.f;
    if (_FreezeY) offset.y = 0.f;
    if (_FreezeZ) offset.z = 0.f;
    Object().SetLocalPosition(_startLocalPos + offset);
    // A step at exactly t = 1 still counts as shaking, so the object is put back on the first step
    // past the end.
    if (t > 1.f) {
        Object().SetLocalPosition(_startLocalPos);
        Cancel(c_Wave);
    }
}
