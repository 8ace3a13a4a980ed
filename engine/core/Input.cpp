/*
 * Turns injected pointer and key events into the state the game reads for one frame. The Inject
 * calls only append to a queue; BeginFrame replays it in order, updating the held state and the
 * one-frame pressed and released flags, then empties it. The queries read that result, so an event
 * stays invisible until the next BeginFrame.
 */
#include "engine/core/Input.h"

namespace Engine {

const std::vector<std::string>& Input::KeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (char c = 'A'; c <= 'Z'; ++c)
            list.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c)
            list.emplace_back(1, c);
        for (const char* name : {"Space", "Escape", "Return", "Left", "Right", "Up", "Down", "Tab", "Backspace"})
            list.emplace_back(name);
        for (int f = 1; f <= 12; ++f)
            list.push_back("F" + std::to_string(f));
        return list;
    }();
    return names;
}

float Input::Axis(std::string_view name) const {
    if (name == "Mouse X") return m_Delta.x * m_AxisScale;
    if (name == "Mouse Y") return m_Delta.y * m_AxisScale;
    // Opposite directions cancel: Right held with A gives 1 - 1 = 0, while Right and D together
    // still give 1.
    if (name == "Horizontal")
        return (KeyHeld("Right") || KeyHeld("D") ? 1.f : 0.f) - (KeyHeld("Left") || KeyHeld("A") ? 1.f : 0.f);
    if (name == "Vertical")
        return (KeyHeld("Up") || KeyHeld("W") ? 1.f : 0.f) - (KeyHeld("Down") || KeyHeld("S") ? 1.f : 0.f);
    return 0.f;
}

bool Input::KeyDown(std::string_view key) const { return m_KeysDown.contains(key); }
bool Input::KeyHeld(std::string_view key) const { return m_KeysHeld.contains(key); }
bool Input::KeyUp(std::string_view key) const { return m_KeysUp.contains(key); }

void Input::InjectPointerDown(Vec2 pixels) { m_Queue.push_back({EventKind::POINTER_DOWN, pixels, {}}); }
void Input::InjectPointerMove(Vec2 pixels) { m_Queue.push_back({EventKind::POINTER_MOVE, pixels, {}}); }
void Input::InjectPointerUp(Vec2 pixels) { m_Queue.push_back({EventKind::POINTER_UP, pixels, {}}); }
void Input::InjectKeyDown(std::string_view key) { m_Queue.push_back({EventKind::KEY_DOWN, {}, std::string(key)}); }
void Input::InjectKeyUp(std::string_view key) { m_Queue.push_back({EventKind::KEY_UP, {}, std::string(key)}); }

void Input::BeginFrame(int screenWidth) {
    // A 1080-pixel screen gives 0.05 per pixel; a width of zero or less counts as 540, which
    // avoids dividing by zero.
    m_AxisScale = 0.1f * 540.f / static_cast<float>(screenWidth > 0 ? screenWidth : 540);
    m_Pressed = m_Released = false;
    m_KeysDown.clear();
    m_KeysUp.clear();
    m_LastPosition = m_Position;
    for (const Event& e : m_Queue) {
        switch (e.kind) {
        case EventKind::POINTER_DOWN:
            // A press that starts here does not count as movement from wherever the pointer was before.
            if (!m_Held) {
                m_Pressed = true;
                m_LastPosition = e.position;
                m_PressPosition = e.position;
            }
            m_Held = true;
            m_Position = e.position;
            break;
        case EventKind::POINTER_MOVE:
            m_Position = e.position;
            break;
        case EventKind::POINTER_UP:
            // A tap that starts and ends within one batch leaves pressed and released both true
            // and held false.
            if (m_Held) m_Released = true;
            m_Held = false;
            m_Position = e.position;
            break;
        case EventKind::KEY_DOWN:
            // Repeated downs of a held key do not report it again.
            if (!m_KeysHeld.contains(e.key)) m_KeysDown.insert(e.key);
            m_KeysHeld.insert(e.key);
            break;
        case EventKind::KEY_UP:
            if (m_KeysHeld.erase(e.key)) m_KeysUp.insert(e.key);
            break;
        }
    }
    m_Queue.clear();
    // Measured from the press if one started in this batch: pointer last at x 100, pressed at 300
    // and moved to 310 gives 10, not 210.
    m_Delta = m_Position - m_LastPosition;
}

// A held pointer reads as released until the next BeginFrame; held keys are dropped without a
// KeyUp.
void Input::Reset() {
    m_Queue.clear();
    if (m_Held) m_Released = true;
    m_Held = false;
    m_KeysHeld.clear();
    m_Delta = Vec2(0.f);
}

} // namespace Engine
