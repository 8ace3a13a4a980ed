#pragma once
// Easing functions: how a tween's progress (0..1 of its duration) maps to progress along its value (0 at the
// start, 1 at the end; BACK and ELASTIC overshoot in between). Files name them as written here ("OUT_BACK").

#include "engine/core/Reflection.h"

namespace Engine {

enum class Ease {
    LINEAR,
    IN_QUAD,
    OUT_QUAD,
    IN_OUT_QUAD,
    IN_CUBIC,
    OUT_CUBIC,
    IN_OUT_CUBIC,
    IN_QUART,
    OUT_QUART,
    IN_OUT_QUART,
    IN_QUINT,
    OUT_QUINT,
    IN_OUT_QUINT,
    IN_SINE,
    OUT_SINE,
    IN_OUT_SINE,
    IN_EXPO,
    OUT_EXPO,
    IN_OUT_EXPO,
    IN_CIRC,
    OUT_CIRC,
    IN_OUT_CIRC,
    IN_BACK,
    OUT_BACK,
    IN_OUT_BACK,
    IN_ELASTIC,
    OUT_ELASTIC,
    IN_OUT_ELASTIC,
    IN_BOUNCE,
    OUT_BOUNCE,
    IN_OUT_BOUNCE,
};

/// The ease tweens get when they are created without one: out-quadratic (fast start, gentle landing).
inline constexpr Ease c_DefaultEase = Ease::OUT_QUAD;

/// Eased progress for `t` in 0..1 (clamped); exactly 0 at t = 0 and 1 at t = 1.
float Evaluate(Ease ease, float t);

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Ease, "LINEAR", "IN_QUAD", "OUT_QUAD", "IN_OUT_QUAD", "IN_CUBIC", "OUT_CUBIC", "IN_OUT_CUBIC",
                  "IN_QUART", "OUT_QUART", "IN_OUT_QUART", "IN_QUINT", "OUT_QUINT", "IN_OUT_QUINT", "IN_SINE",
                  "OUT_SINE", "IN_OUT_SINE", "IN_EXPO", "OUT_EXPO", "IN_OUT_EXPO", "IN_CIRC", "OUT_CIRC", "IN_OUT_CIRC",
                  "IN_BACK", "OUT_BACK", "IN_OUT_BACK", "IN_ELASTIC", "OUT_ELASTIC", "IN_OUT_ELASTIC", "IN_BOUNCE",
                  "OUT_BOUNCE", "IN_OUT_BOUNCE")
