#pragma once
// A sequence being set up: a timeline of tweens, waits and callbacks that plays as one tween.
//   tweens.Sequence()
//       .AppendInterval(d)
//       .AppendCallback([=] { image->SetLocalScale(Vec3(1.2f * s)); })
//       .Append(tweens.ScaleLocal(image, 0.95f * s, 0.3f))
//       .Append(tweens.ScaleLocal(image, s, 0.15f))
//       .SetLink(view->Handle());
// A sequence holds the tweens added to it: they no longer run on their own, and they are completed, killed and
// stopped through the sequence. Each one reads its start value when the sequence reaches it. A sequence stops
// silently when any tween it holds loses its target. Add every step before the first frame passes.

#include "engine/anim/TweenBuilder.h"

namespace Engine {

class TweenSequence : public TweenBuilder<TweenSequence> {
public:
    /// An empty sequence (what a failed creation returns); every call does nothing.
    TweenSequence() = default;

    /// Adds a tween (or sequence) at the end of the timeline. It must be new: not started, not in a sequence.
    TweenSequence& Append(TweenHandle tween);
    /// Adds a tween that starts together with the last added one.
    TweenSequence& Join(TweenHandle tween);
    /// Adds a tween at `atSeconds` (≥ 0) on the timeline.
    TweenSequence& Insert(float atSeconds, TweenHandle tween);
    /// Adds a wait of `seconds` (≥ 0) at the end of the timeline.
    TweenSequence& AppendInterval(float seconds);
    /// Adds a callback at the end of the timeline.
    TweenSequence& AppendCallback(std::function<void()> callback);
    /// Adds a callback at `atSeconds` (≥ 0) on the timeline.
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> callback);

    /// Seconds of one loop of the timeline as built so far (0 for an empty handle).
    float Duration() const;

private:
    friend class TweenSystem;
    TweenSequence(TweenSystem* system, TweenHandle handle) : TweenBuilder(system, handle) {}
};

} // namespace Engine
