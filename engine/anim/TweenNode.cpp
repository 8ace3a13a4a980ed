#include "engine/anim/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::detail {

// -- EaseSpec ---------------------------------------------------------------------------------------------------

float EaseSpec::Apply(float t) const {
    if (!curve) return Evaluate(ease, t);
    const float end = curve->EndTime();
    return curve->Evaluate(Clamp01(t) * (end > 0.f ? end : 1.f));
}

// -- TweenNode --------------------------------------------------------------------------------------------------

double TweenNode::Length() const {
    if (duration <= 0.f) return delay;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

bool TweenNode::IsAlive() const {
    return std::all_of(links.begin(), links.end(), [](const TweenLink& l) { return !l.alive || l.alive(); });
}

bool TweenNode::Stopped() const {
    for (const TweenNode* n = this; n; n = n->parent)
        if (n->dead) return true;
    return false;
}

bool TweenNode::Goto(double e, bool fire) {
    elapsed = e;
    if (!started) {
        if (e < delay) return false;
        started = true;
        m_Loop = 0;
        m_Cursor = 0.0;
        m_Fresh = true;
        Begin();
    }
    if (duration <= 0.f) {
        MoveTo(0, 0.0, fire);
        return true;
    }
    // The end is tested against Length() itself so that a holding sequence, which clamps its steps' times to
    // their Length(), agrees exactly on when a step has ended.
    if (loops > 0 && e >= Length()) {
        MoveTo(loops - 1, LoopEnd(loops - 1), fire);
        return true;
    }
    const double t = std::max(0.0, e - delay);
    const double loopLength = duration;
    int loop = static_cast<int>(std::floor(t / loopLength));
    if (loops > 0) loop = std::min(loop, loops - 1);
    const double local = std::clamp(t - loop * loopLength, 0.0, loopLength);
    MoveTo(loop, Backward(loop) ? loopLength - local : local, fire);
    return false;
}

void TweenNode::GotoEnd(bool fire) {
    if (!started) Goto(delay, fire);
    if (Stopped()) return;
    if (loops < 0 && duration > 0.f)
        MoveTo(m_Loop, LoopEnd(m_Loop), fire);
    else
        Goto(Length(), fire);
}

void TweenNode::MoveTo(int loop, double position, bool fire) {
    if (loop > m_Loop) {
        // Play out the current loop, then go to where the new one starts: a restart rewinds (without callbacks);
        // a yoyo turns round where it is. Whole loops that one move skips are not replayed.
        Apply(m_Cursor, LoopEnd(m_Loop), m_Fresh, fire);
        m_Cursor = LoopEnd(m_Loop);
        m_Fresh = false;
        if (Stopped()) return;
        const double start = LoopStart(loop);
        if (m_Cursor != start) {
            Apply(m_Cursor, start, false, false);
            m_Cursor = start;
            m_Fresh = true;
        }
        m_Loop = loop;
    } else if (loop < m_Loop) {
        // Only a holding sequence going backwards gets here; positions are set without callbacks.
        m_Loop = loop;
        fire = false;
    }
    Apply(m_Cursor, position, m_Fresh, fire);
    m_Cursor = position;
    m_Fresh = false;
}

// -- PropertyTween ----------------------------------------------------------------------------------------------

namespace {
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 FromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }
float ShortestTurn(float degrees) { return degrees - 360.f * std::round(degrees / 360.f); }
} // namespace

void PropertyTween::Begin() {
    m_Start = get ? get() : Vec4(0.f);
    switch (blend) {
    case Blend::LERP:
        m_End = relative ? m_Start + target : target;
        break;
    case Blend::EULER:
        if (relative) {
            m_End = m_Start + target; // a relative turn of 360 is a full turn, as written
        } else {
            m_End = m_Start;
            for (int i = 0; i < 3; ++i)
                m_End[i] += ShortestTurn(target[i] - m_Start[i]);
        }
        break;
    case Blend::SLERP:
        m_End = FromQuat(relative ? ToQuat(m_Start) * ToQuat(target) : ToQuat(target));
        break;
    }
}

void PropertyTween::Apply(double, double to, bool, bool) {
    if (!set) return;
    const float t = duration > 0.f ? static_cast<float>(to / duration) : 1.f;
    const float e = ease.Apply(t);
    if (blend == Blend::SLERP) {
        // Exact ends: slerp's arithmetic would leave a tiny error on a finished rotation.
        const Quat q = e == 0.f   ? ToQuat(m_Start)
                       : e == 1.f ? ToQuat(m_End)
                                  : glm::normalize(glm::slerp(ToQuat(m_Start), ToQuat(m_End), e));
        set(FromQuat(q));
    } else {
        set(e == 1.f ? m_End : m_Start + (m_End - m_Start) * e);
    }
}

// -- SequenceNode -----------------------------------------------------------------------------------------------

void SequenceNode::Add(double at, std::unique_ptr<TweenNode> child) {
    child->parent = this;
    duration = std::max(duration, static_cast<float>(at + child->Length()));
    m_LastStart = at;
    m_Steps.push_back({at, std::move(child), {}});
}

void SequenceNode::AddCallback(double at, std::function<void()> callback) {
    duration = std::max(duration, static_cast<float>(at));
    m_Steps.push_back({at, nullptr, std::move(callback)});
}

bool SequenceNode::IsAlive() const {
    if (!TweenNode::IsAlive()) return false;
    return std::all_of(m_Steps.begin(), m_Steps.end(), [](const Step& s) { return !s.child || s.child->IsAlive(); });
}

void SequenceNode::Apply(double from, double to, bool inclusive, bool fire) {
    if (to >= from) {
        // Forward, in the order the steps were added: a callback placed before a tween at the same time runs
        // before that tween reads its start value.
        for (Step& step : m_Steps) {
            if (step.callback) {
                if (fire && step.at <= to && (step.at > from || (inclusive && step.at == from))) step.callback();
            } else {
                TweenNode& child = *step.child;
                const double length = child.Length();
                const double childFrom = from - step.at;
                const double childTo = to - step.at;
                if (childTo < 0.0) continue; // not reached yet
                // Already at its end before this move (a zero-length step at a fresh loop's start still plays).
                if (childFrom >= length && !(inclusive && childFrom <= 0.0)) continue;
                const bool ended = child.Goto(std::min(childTo, length), fire);
                if (ended && fire && child.onComplete && !Stopped()) child.onComplete();
            }
            if (Stopped()) return;
        }
    } else {
        // Backward (yoyo loops and rewinds), in reverse order so that the earliest tween's start value wins.
        for (auto it = m_Steps.rbegin(); it != m_Steps.rend(); ++it) {
            Step& step = *it;
            if (step.callback) {
                if (fire && step.at >= to && (step.at < from || (inclusive && step.at == from))) step.callback();
            } else {
                TweenNode& child = *step.child;
                const double childFrom = from - step.at;
                const double childTo = to - step.at;
                if (!child.started || childFrom < 0.0 || (childFrom == 0.0 && !inclusive)) continue;
                if (childTo >= child.Length()) continue; // stays at its end
                child.Goto(std::max(childTo, 0.0), fire);
            }
            if (Stopped()) return;
        }
    }
}

} // namespace Engine::detail
