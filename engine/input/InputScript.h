#pragma once
// Scripted pointer and keyboard input for headless runs and tests: a timeline of presses, holds, moves and
// releases at pixel positions and key downs, fed into the World's input frame by frame. The events reach the
// game exactly as a window's events would.

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Engine {

class World;

class InputScript {
public:
    /// Presses the primary pointer at `pixels` (origin bottom-left) at `seconds` of real time.
    InputScript& Press(float seconds, Vec2 pixels);
    /// Moves the pointer to `pixels` at `seconds`.
    InputScript& Move(float seconds, Vec2 pixels);
    /// Moves from `from` to `to` in even steps every frame between `start` and `end` seconds.
    InputScript& Drag(float start, float end, Vec2 from, Vec2 to, float frameSeconds = 1.f / 60.f);
    /// A whole drag: a press at `from` at `seconds`, moved to `to` in even steps every frame over `duration`
    /// seconds (≥ 0), then a release at `to`.
    InputScript& DragGesture(float seconds, Vec2 from, Vec2 to, float duration, float frameSeconds = 1.f / 60.f);
    /// Releases the pointer at `pixels` at `seconds`.
    InputScript& Release(float seconds, Vec2 pixels);
    /// A press and release at `pixels`, `holdSeconds` apart.
    InputScript& Tap(float seconds, Vec2 pixels, float holdSeconds = 0.05f);
    /// Presses and releases a key at `seconds`.
    InputScript& Key(float seconds, std::string key);

    /// Injects every event due by the world's unscaled time plus one frame; call before each World::Step.
    void Feed(World& world);
    bool Finished() const { return m_Next >= m_Events.size(); }

private:
    enum class Kind { PRESS, MOVE, RELEASE, KEY_DOWN, KEY_UP };
    struct Event {
        float at;
        Kind kind;
        Vec2 position{0.f};
        std::string key;
    };
    void Add(Event e);
    std::vector<Event> m_Events; // sorted by time, stable
    size_t m_Next = 0;
};

} // namespace Engine
