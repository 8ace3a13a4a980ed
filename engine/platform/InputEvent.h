#pragma once
// What the window reports each frame, as plain data the input layer can queue (and tests can make by hand).

#include "engine/core/Math.h"

#include <string>

namespace Engine {

/// What happened.
enum class InputEventType {
    POINTER_DOWN, ///< the primary pointer (first touch or left mouse button) went down at `position`
    POINTER_UP,   ///< the primary pointer went up at `position`
    POINTER_MOVE, ///< the primary pointer (or the mouse, also when no button is held) moved to `position`
    KEY_DOWN,     ///< `key` went down (not repeated while held)
    KEY_UP,       ///< `key` went up
    QUIT,         ///< the player asked to close the game
    RESIZE,       ///< the drawable area is now `size` pixels
    FOCUS_LOST,   ///< the window went to the background (release everything held)
};

/// One thing the window reported; only the fields of its type are set.
struct InputEvent {
    /// what happened
    InputEventType type = InputEventType::POINTER_MOVE;
    /// pixels of the drawable area, origin at the bottom-left, +Y up (pointer events)
    Vec2 position{0.f};
    /// key name as the input layer reads it: "A".."Z", "0".."9", "Space", "Escape", "Return", "Left", "F1", ...
    std::string key;
    /// pixels (RESIZE)
    glm::ivec2 size{0};
};

} // namespace Engine
