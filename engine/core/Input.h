#pragma once
// Pointer and keyboard input as the game reads it each frame. The primary pointer is the first touch or the left
// mouse button; positions are in pixels with the origin at the bottom-left of the screen. The window's events
// and the headless runner's scripted input arrive through the same Inject* calls and take effect at the start
// of the next frame.

#include "engine/core/Math.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Input {
public:
    // -- queries (valid for the current frame) -------------------------------------------------------------------
    /// The primary pointer went down this frame.
    bool PointerPressed() const { return m_Pressed; }
    /// The primary pointer went up this frame.
    bool PointerReleased() const { return m_Released; }
    /// The primary pointer is down.
    bool PointerHeld() const { return m_Held; }
    /// Pixels, origin bottom-left.
    Vec2 PointerPosition() const { return m_Position; }
    /// Where the last press went down (pixels): differs from PointerPosition in a frame where the pointer also
    /// moved or lifted after the press.
    Vec2 PointerPressPosition() const { return m_PressPosition; }
    /// Pixels moved since the last frame.
    Vec2 PointerDelta() const { return m_Delta; }
    /// A named axis. "Mouse X" and "Mouse Y": the pointer's movement this frame, a tenth of a unit per pixel of a
    /// 540-pixel-wide screen (so a drag across the whole width reads 54 in total at any resolution).
    float Axis(std::string_view name) const;
    /// The key went down this frame. Names: "A".."Z", "0".."9", "Space", "Escape", "Return", "Left", "Right",
    /// "Up", "Down", "Tab", "Backspace", "F1".."F12".
    bool KeyDown(std::string_view key) const;
    /// The key is held.
    bool KeyHeld(std::string_view key) const;
    /// The key went up this frame.
    bool KeyUp(std::string_view key) const;
    /// Every key name the queries know, in the order listed above.
    static const std::vector<std::string>& KeyNames();

    // -- injection (window events, headless scripts, tests) -----------------------------------------------------
    void InjectPointerDown(Vec2 pixels);
    void InjectPointerMove(Vec2 pixels);
    void InjectPointerUp(Vec2 pixels);
    void InjectKeyDown(std::string_view key);
    void InjectKeyUp(std::string_view key);

    /// One injected event waiting for the next frame.
    enum class EventKind { POINTER_DOWN, POINTER_MOVE, POINTER_UP, KEY_DOWN, KEY_UP };
    struct Event {
        EventKind kind;
        Vec2 position{0.f};
        std::string key;
    };
    /// The events injected since the last frame (or the last Reset), oldest first: what the next frame applies.
    const std::vector<Event>& Pending() const { return m_Queue; }

    /// Applies the events injected since the last frame (the World calls this first thing in a frame).
    void BeginFrame(int screenWidth);
    /// Forgets everything (pointer up, no keys): used when a window loses focus.
    void Reset();

private:
    std::vector<Event> m_Queue;

    bool m_Pressed = false, m_Released = false, m_Held = false;
    Vec2 m_Position{0.f};
    Vec2 m_LastPosition{0.f};
    Vec2 m_PressPosition{0.f};
    Vec2 m_Delta{0.f};
    float m_AxisScale = 0.1f;
    std::set<std::string, std::less<>> m_KeysHeld, m_KeysDown, m_KeysUp;
};

} // namespace Engine
