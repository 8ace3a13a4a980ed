#pragma once
// The options that tweens and sequences share, set in a chain right after creating one:
//   tweens.ScaleLocal(stamp, 0.95f, 0.4f).SetDelay(0.2f).OnComplete([this] { Breathe(); }).SetLink(Handle());
// A builder is for that chain only; keep its TweenHandle (it converts to one) to reach the tween later.

#include "engine/anim/TweenHandle.h"

#include <functional>

namespace Engine {

class TweenSystem;
namespace detail {
class TweenNode;
}

template <class Self> class TweenBuilder {
public:
    /// Seconds of waiting before the first loop, ≥ 0 (once, not per loop). Set before adding it to a sequence.
    Self& SetDelay(float seconds);
    /// Plays `count` loops (≥ 1, or -1 for endless) in the given mode. Set before adding it to a sequence; a
    /// sequence plays a tween's loops but never endless ones.
    Self& SetLoops(int count, LoopMode mode = LoopMode::RESTART);
    /// Counts real time, so it runs on while the game is paused (time scale 0). Ignored inside a sequence, which
    /// has its own clock.
    Self& SetUnscaled(bool unscaled = true);
    /// Runs once when it reaches its end or is completed; never when it is killed or its target goes.
    Self& OnComplete(std::function<void()> action);
    /// Stops it silently once `owner` is destroyed, like its own target. Give one whenever the callbacks touch a
    /// behaviour or an object other than the target.
    template <class T> Self& SetLink(const Ref<T>& owner) {
        AddLink(TweenLink::To(owner));
        return static_cast<Self&>(*this);
    }

    /// The handle to keep (empty when the tween could not be made).
    TweenHandle Handle() const { return m_Handle; }
    operator TweenHandle() const { return m_Handle; }

protected:
    TweenBuilder() = default;
    TweenBuilder(TweenSystem* system, TweenHandle handle) : m_System(system), m_Handle(handle) {}
    /// The node behind the handle while it is still there, else nullptr.
    detail::TweenNode* Node() const;
    /// The node when its timing may still change: not started and not held by a sequence; logs otherwise.
    detail::TweenNode* NodeForTiming(const char* option) const;
    void AddLink(TweenLink link);

    TweenSystem* m_System = nullptr;
    TweenHandle m_Handle;
};

} // namespace Engine
