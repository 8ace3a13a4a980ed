/*
 * Sets the easing and relative options, which only property tweens have; for an empty tween, one
 * already gone or another kind of node the cast gives null and the call changes nothing.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenNode.h"
#include "engine/core/Log.h"

namespace Engine {

Tween& Tween::SetEase(Ease ease) {
    if (auto* tween = dynamic_cast<detail::PropertyTween*>(Node())) {
        tween->ease.ease = ease;
        // Drops a curve from an earlier call, so only the named ease remains.
        tween->ease.curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    auto* tween = dynamic_cast<detail::PropertyTween*>(Node());
    if (!tween) return *this;
    if (curve.Empty()) {
        // An empty curve would hold the value at its start and never arrive.
        Log::Warning("TweenSystem: SetEase was given a curve without keys; keeping the ease it had");
        return *this;
    }
    // Copied, so the caller's curve needn't outlive the tween.
    tween->ease.curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    auto* tween = dynamic_cast<detail::PropertyTween*>(Node());
    if (tween && tween->started)
        Log::Warning("TweenSystem: SetRelative must come before the tween starts; ignored");
    else if (tween)
        tween->relative = relative;
    return *this;
}

} // namespace Engine
