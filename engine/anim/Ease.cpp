/*
 * Maps a tween's linear progress to eased progress through one switch over closed formulas. The
 * helpers build the power and bounce families; the IN, OUT and IN_OUT forms are mirrored or
 * half-scaled copies of one shape. The formulas count on `t` lying strictly between 0 and 1, which
 * the two checks at the top of Evaluate ensure.
 */
#include "engine/anim/Ease.h"

#include <cmath>

namespace Engine {

namespace {

// Overshoot of the BACK eases: about 10 % past the end value.
constexpr float c_BackOvershoot = 1.70158f;
// About 2.595. Each half of the in-out form is scaled by 0.5, so it needs the larger factor to
// pass the ends by about 10 % too.
constexpr float c_BackOvershootInOut = c_BackOvershoot * 1.525f;

// Multiplies power - 1 times: 0.5 with power 3 gives 0.125.
float PowerIn(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i)
        r *= t;
    return r;
}
// PowerIn turned about the centre: 0.5 with power 2 gives 0.75.
float PowerOut(float t, int power) { return 1.f - PowerIn(1.f - t, power); }
// Two half-size curves that meet at 0.5: with power 2, 0.25 gives 0.125 and 0.75 gives 0.875.
float PowerInOut(float t, int power) {
    return t < 0.5f ? 0.5f * PowerIn(2.f * t, power) : 1.f - 0.5f * PowerIn(2.f - 2.f * t, power);
}

// Four parabola pieces that join at height 1. This works because n = d * d: the first piece ends
// at n / (d * d) = 1, and the second spans 0.5 / d either side of its centre, giving 0.25 + 0.75 =
// 1. Changing one constant alone opens gaps.
float BounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // The ends are exact for every ease, so a finished tween sits exactly on its end value.
    if (!(t > 0.f)) return 0.f;
    // Some formulas miss the end slightly: OUT_EXPO would give 1 - 1/1024 here.
    if (t >= 1.f) return 1.f;
    switch (ease) {
    case Ease::LINEAR:
        return t;
    case Ease::IN_QUAD:
        return PowerIn(t, 2);
    case Ease::OUT_QUAD:
        return PowerOut(t, 2);
    case Ease::IN_OUT_QUAD:
        return PowerInOut(t, 2);
    case Ease::IN_CUBIC:
        return PowerIn(t, 3);
    case Ease::OUT_CUBIC:
        return PowerOut(t, 3);
    case Ease::IN_OUT_CUBIC:
        return PowerInOut(t, 3);
    case Ease::IN_QUART:
        return PowerIn(t, 4);
    case Ease::OUT_QUART:
        return PowerOut(t, 4);
    case Ease::IN_OUT_QUART:
        return PowerInOut(t, 4);
    case Ease::IN_QUINT:
        return PowerIn(t, 5);
    case Ease::OUT_QUINT:
        return PowerOut(t, 5);
    case Ease::IN_OUT_QUINT:
        return PowerInOut(t, 5);
    case Ease::IN_SINE:
        return 1.f - std::cos(t * c_Pi * 0.5f);
    case Ease::OUT_SINE:
        return std::sin(t * c_Pi * 0.5f);
    case Ease::IN_OUT_SINE:
        return 0.5f * (1.f - std::cos(c_Pi * t));
    case Ease::IN_EXPO:
        return std::exp2(10.f * t - 10.f);
    case Ease::OUT_EXPO:
        return 1.f - std::exp2(-10.f * t);
    case Ease::IN_OUT_EXPO:
        return t < 0.5f ? 0.5f * std::exp2(20.f * t - 10.f) : 1.f - 0.5f * std::exp2(-20.f * t + 10.f);
    case Ease::IN_CIRC:
        return 1.f - std::sqrt(1.f - t * t);
    case Ease::OUT_CIRC:
        return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::IN_OUT_CIRC:
        return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t))
                        : 0.5f * (std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f);
    case Ease::IN_BACK:
        // Negative until t is about 0.63, which is the pull back before the start value.
        return t * t * ((c_BackOvershoot + 1.f) * t - c_BackOvershoot);
    case Ease::OUT_BACK: {
        const float u = t - 1.f;
        return 1.f + u * u * ((c_BackOvershoot + 1.f) * u + c_BackOvershoot);
    }
    case Ease::IN_OUT_BACK: {
        constexpr float s = c_BackOvershootInOut;
        if (t < 0.5f) {
            const float u = 2.f * t;
            return 0.5f * u * u * ((s + 1.f) * u - s);
        }
        const float u = 2.f * t - 2.f;
        return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
    }
    case Ease::IN_ELASTIC: {
        constexpr float c = 2.f * c_Pi / 3.f;
        // The shift of 10.75 puts the sine at -1 for t = 1, so the curve arrives at 1.
        return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * c);
    }
    case Ease::OUT_ELASTIC: {
        constexpr float c = 2.f * c_Pi / 3.f;
        return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * c) + 1.f;
    }
    case Ease::IN_OUT_ELASTIC: {
        constexpr float c = 2.f * c_Pi / 4.5f;
        // At t = 0.5 the sine is -1 and both branches give 0.5.
        const float s = std::sin((20.f * t - 11.125f) * c);
        return t < 0.5f ? -0.5f * std::exp2(20.f * t - 10.f) * s : 0.5f * std::exp2(-20.f * t + 10.f) * s + 1.f;
    }
    case Ease::IN_BOUNCE:
        return 1.f - BounceOut(1.f - t);
    case Ease::OUT_BOUNCE:
        return BounceOut(t);
    case Ease::IN_OUT_BOUNCE:
        return t < 0.5f ? 0.5f * (1.f - BounceOut(1.f - 2.f * t)) : 0.5f * (1.f + BounceOut(2.f * t - 1.f));
    }
    // Reached just for a value outside the enum; it is treated as linear.
    return t;
}

} // namespace Engine
