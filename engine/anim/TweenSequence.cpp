/*
 * Builds a sequence's timeline step by step. Calls that add a tween go through TweenSystem::Adopt,
 * which moves the tween's node into the sequence; waits and callbacks fetch the sequence node with
 * EditableSequence and change it directly. Both paths refuse a sequence that has started or sits
 * inside another, and each adding call returns the same object, so a chain carries on after a
 * refused step.
 */
#include "engine/anim/TweenSequence.h"

#include "engine/anim/TweenNode.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Engine {

namespace {
// NaN fails the comparison and infinity fails isfinite, so both become 0 just as a negative time
// does.
float ValidTime(float seconds, const char* what) {
    if (seconds >= 0.f && std::isfinite(seconds)) return seconds;
    Log::Warning("TweenSystem: {} was given {} s; using 0", what, seconds);
    return 0.f;
}
} // namespace

TweenSequence& TweenSequence::Append(TweenHandle tween) {
    if (m_System) m_System->Adopt(m_Handle, tween, TweenSystem::Place::APPEND, 0.0);
    return *this;
}

TweenSequence& TweenSequence::Join(TweenHandle tween) {
    if (m_System) m_System->Adopt(m_Handle, tween, TweenSystem::Place::JOIN, 0.0);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, TweenHandle tween) {
    if (m_System) m_System->Adopt(m_Handle, tween, TweenSystem::Place::INSERT, ValidTime(atSeconds, "Insert"));
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    // A wait is not a step: it only lengthens the loop, and the next Append lands behind it.
    if (detail::SequenceNode* sequence = m_System ? m_System->EditableSequence(m_Handle, "AppendInterval") : nullptr)
        sequence->duration += ValidTime(seconds, "AppendInterval");
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (detail::SequenceNode* sequence = m_System ? m_System->EditableSequence(m_Handle, "AppendCallback") : nullptr)
        sequence->AddCallback(sequence->duration, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    // A time past the current end also lengthens the timeline, as AddCallback raises the duration
    // to it.
    if (detail::SequenceNode* sequence = m_System ? m_System->EditableSequence(m_Handle, "InsertCallback") : nullptr)
        sequence->AddCallback(ValidTime(atSeconds, "InsertCallback"), std::move(callback));
    return *this;
}

float TweenSequence::Duration() const {
    const detail::TweenNode* node = Node();
    return node ? node->duration : 0.f;
}

} // namespace Engine
