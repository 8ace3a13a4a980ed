/*
 * Builds a time-sorted list of pointer and key events and replays it into a World's input. The
 * building methods all end in Add, which keeps the list sorted, so they can be chained and called
 * in any time order. Feed walks the list with m_Next, which only moves forward; events before it
 * have been injected and stay in the vector.
 */
#include "engine/input/InputScript.h"

#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

void InputScript::Add(Event e) {
    // Searching from m_Next on keeps an event whose time has already passed among the pending
    // ones, so it is still delivered. upper_bound places it after events of equal time, so calls
    // for the same moment keep their order.
    auto at = std::upper_bound(m_Events.begin() + static_cast<std::ptrdiff_t>(m_Next), m_Events.end(), e.at,
                               [](float t, const Event& other) { return t < other.at; });
    m_Events.insert(at, std::move(e));
}

InputScript& InputScript::Press(float seconds, Vec2 pixels) {
    Add({seconds, Kind::PRESS, pixels, {}});
    return *this;
}

InputScript& InputScript::Move(float seconds, Vec2 pixels) {
    Add({seconds, Kind::MOVE, pixels, {}});
    return *this;
}

InputScript& InputScript::Drag(float start, float end, Vec2 from, Vec2 to, float frameSeconds) {
    // A span of 0.5 s with frames of 0.125 s gives 4 steps, at a quarter, half, three quarters and
    // the end. No move is made at `from`; an empty span still gives one move, to `to`.
    const int steps = std::max(1, static_cast<int>((end - start) / frameSeconds));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(start + (end - start) * t, from + (to - from) * t);
    }
    return *this;
}

InputScript& InputScript::DragGesture(float seconds, Vec2 from, Vec2 to, float duration, float frameSeconds) {
    duration = std::max(0.f, duration);
    Press(seconds, from);
    Drag(seconds, seconds + duration, from, to, frameSeconds);
    return Release(seconds + duration, to);
}

InputScript& InputScript::Release(float seconds, Vec2 pixels) {
    Add({seconds, Kind::RELEASE, pixels, {}});
    return *this;
}

InputScript& InputScript::Tap(float seconds, Vec2 pixels, float holdSeconds) {
    Press(seconds, pixels);
    return Release(seconds + holdSeconds, pixels);
}

InputScript& InputScript::Key(float seconds, std::string key) {
    Add({seconds, Kind::KEY_DOWN, {}, key});
    // Both events often fall due in the same frame, where Feed holds this one back.
    Add({seconds + 0.001f, Kind::KEY_UP, {}, std::move(key)});
    return *this;
}

void InputScript::Feed(World& world) {
    // The next frame covers up to unscaledTime + frame time; events due by then arrive at its start.
    const double horizon = world.GetTime().unscaledTime + world.Desc().fixedFrameTime + 1e-6;
    Input& input = world.GetInput();
    bool keyDownThisFrame = false;
    while (m_Next < m_Events.size() && m_Events[m_Next].at <= horizon) {
        // Stopping at a held key up also holds back the events behind it, which keeps the script's
        // order.
        const Event& e = m_Events[m_Next];
        // A key's up waits for the next frame, so that its down is seen.
        if (e.kind == Kind::KEY_UP && keyDownThisFrame) break;
        switch (e.kind) {
        case Kind::PRESS:
            input.InjectPointerDown(e.position);
            break;
        case Kind::MOVE:
            input.InjectPointerMove(e.position);
            break;
        case Kind::RELEASE:
            input.InjectPointerUp(e.position);
            break;
        case Kind::KEY_DOWN:
            input.InjectKeyDown(e.key);
            keyDownThisFrame = true;
            break;
        case Kind::KEY_UP:
            input.InjectKeyUp(e.key);
            break;
        }
        ++m_Next;
    }
}

} // namespace Engine
