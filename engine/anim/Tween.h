#pragma once
// A tween being set up: what TweenSystem's MoveLocal, RotateLocal, ScaleLocal and To return. Chain the options,
// keep the handle:
//   TweenHandle h = tweens.MoveLocal(platform, {0, 2, 0}, 0.5f).SetEase(Ease::OUT_BACK).SetDelay(0.2f);
// Without SetEase a tween uses the system's default ease (out-quadratic).

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TweenBuilder.h"

namespace Engine {

class Tween : public TweenBuilder<Tween> {
public:
    /// An empty tween (what a failed creation returns); every option does nothing.
    Tween() = default;

    Tween& SetEase(Ease ease);
    /// Eases by a designer curve: its time 0 up to its last key spans the tween; its value is the progress (0 at
    /// the start value, 1 at the end value).
    Tween& SetEase(const AnimationCurve& curve);
    /// The end value becomes an offset from the value the tween starts from (for rotations: a turn applied after
    /// the start rotation; relative Euler turns are not shortened, 360 is a full turn).
    Tween& SetRelative(bool relative = true);

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, TweenHandle handle) : TweenBuilder(system, handle) {}
};

} // namespace Engine
