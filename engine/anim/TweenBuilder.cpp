/*
 * Implements the options shared by tweens and sequences. Each call looks its node up again through
 * the handle, so a chain on an empty or finished tween does nothing. Delay and loops pass a
 * stricter check than the other options, and bad numbers are replaced with a warning.
 */
#include "engine/anim/TweenBuilder.h"

#include "engine/anim/Tween.h"
#include "engine/anim/TweenNode.h"
#include "engine/anim/TweenSequence.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Engine {

template <class Self> detail::TweenNode* TweenBuilder<Self>::Node() const {
    return m_System ? m_System->FindNode(m_Handle) : nullptr;
}

template <class Self> detail::TweenNode* TweenBuilder<Self>::NodeForTiming(const char* option) const {
    detail::TweenNode* node = Node();
    // A missing node gives null without a warning; only a node that is there but fixed in its
    // timing logs one.
    if (node && (node->started || node->parent)) {
        Log::Warning("TweenSystem: {} must come before the tween starts or goes into a sequence; ignored", option);
        return nullptr;
    }
    return node;
}

template <class Self> Self& TweenBuilder<Self>::SetDelay(float seconds) {
    if (detail::TweenNode* node = NodeForTiming("SetDelay")) {
        // Written as "not ≥ 0" so that NaN is caught too.
        if (!(seconds >= 0.f) || !std::isfinite(seconds)) {
            Log::Warning("TweenSystem: SetDelay was given {} s; using no delay", seconds);
            seconds = 0.f;
        }
        node->delay = seconds;
    }
    return static_cast<Self&>(*this);
}

template <class Self> Self& TweenBuilder<Self>::SetLoops(int count, LoopMode mode) {
    if (detail::TweenNode* node = NodeForTiming("SetLoops")) {
        // -1 stays as endless, while 0 or -2 becomes 1.
        if (count == 0 || count < -1) {
            Log::Warning("TweenSystem: SetLoops was given {} loops; playing once", count);
            count = 1;
        }
        node->loops = count;
        node->loopMode = mode;
    }
    return static_cast<Self&>(*this);
}

template <class Self> Self& TweenBuilder<Self>::SetUnscaled(bool unscaled) {
    // Uses Node, so it is accepted even after the start.
    if (detail::TweenNode* node = Node()) node->unscaled = unscaled;
    return static_cast<Self&>(*this);
}

template <class Self> Self& TweenBuilder<Self>::OnComplete(std::function<void()> action) {
    if (detail::TweenNode* node = Node()) node->onComplete = std::move(action);
    return static_cast<Self&>(*this);
}

template <class Self> void TweenBuilder<Self>::AddLink(TweenLink link) {
    if (detail::TweenNode* node = Node()) node->links.push_back(std::move(link));
}

// The member bodies live in this .cpp, so each builder type needs its instantiation here or its
// calls won't link.
template class TweenBuilder<Tween>;
template class TweenBuilder<TweenSequence>;

} // namespace Engine
