#pragma once
// The developer overlay: immediate-mode buttons, labels and boxes that behaviours draw from OnOverlay(), on top of
// the scene and the screen UI. The level skip buttons, the debug readouts and the like live here.
//
// Overlay coordinates are pixels of the screen with the origin at the TOP-LEFT and +Y down (unlike the pointer and
// the screen UI): a row of five buttons along the bottom is `{i * w, height - 104, w, 96}` for w = width / 5.
//
// Once per frame, after the scene is drawn, the ScreenFrame runs the pass (RunPass): every enabled behaviour's
// OnOverlay() on an object active in the hierarchy, in creation order. The pass works the same with and without
// a window: a button is clicked when the primary pointer was pressed this frame inside its rectangle (so tests and
// scripted input click it like a finger would), and every call of the pass is recorded for tests. Only drawing
// needs the window's overlay; headless passes draw nothing.
//
// Reach it from a behaviour with `OverlayGui::Of(GetWorld())`.

#include "engine/core/Module.h"
#include "engine/core/Reflection.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A rectangle of the overlay, in pixels, origin at the top-left of the screen, +Y down.
struct OverlayRect {
    /// pixels from the left edge to the rectangle's left side
    float x = 0.f;
    /// pixels from the top edge to the rectangle's top side
    float y = 0.f;
    /// pixels, ≥ 0
    float width = 0.f;
    /// pixels, ≥ 0
    float height = 0.f;

    /// True when the point (pixels, origin top-left) lies inside or on the edge.
    bool Contains(Vec2 topLeftPixels) const {
        return topLeftPixels.x >= x && topLeftPixels.x <= x + width && topLeftPixels.y >= y &&
               topLeftPixels.y <= y + height;
    }
    bool operator==(const OverlayRect&) const = default;
};

/// Which side of its rectangle an overlay label keeps to (it is always centred top to bottom).
enum class OverlayAlign { LEFT, CENTER, RIGHT };

/// One call of an overlay pass, as recorded.
struct OverlayCall {
    enum class Kind { BUTTON, LABEL, BOX };
    Kind kind = Kind::BOX;
    /// pixels, origin top-left
    OverlayRect rect;
    /// the button's or label's text (empty for boxes)
    std::string label;
    /// pixels per line (0 for boxes)
    float fontSize = 0.f;
    /// the label's text colour or the box's fill (buttons: white)
    Color colour;
    OverlayAlign align = OverlayAlign::CENTER;
    /// buttons: pressed this frame
    bool clicked = false;
};

class OverlayGui : public Module {
public:
    explicit OverlayGui(World& world) : Module(world) {}

    /// The overlay of `world` (made on first use).
    static OverlayGui& Of(World& world);

    // -- drawing (from OnOverlay) --------------------------------------------------------------------------------
    /// A button with a centred label; true when the primary pointer was pressed inside it this frame.
    bool Button(const OverlayRect& rect, std::string_view label, float fontSize = 32.f);
    /// A text in the rectangle, centred top to bottom and kept to `align` left to right.
    void Label(const OverlayRect& rect, std::string_view text, float fontSize = 32.f, const Color& colour = {},
               OverlayAlign align = OverlayAlign::CENTER);
    /// A filled rectangle.
    void Box(const OverlayRect& rect, const Color& colour);

    // -- the pass ------------------------------------------------------------------------------------------------
    /// Runs every taking-part behaviour's OnOverlay() once; the record starts afresh.
    void RunPass();
    /// True while RunPass is calling the behaviours.
    bool InPass() const { return m_InPass; }
    /// The calls of the last pass (and any made since), in order.
    const std::vector<OverlayCall>& Calls() const { return m_Calls; }
    /// The recorded calls of one kind, in order.
    std::vector<OverlayCall> CallsOf(OverlayCall::Kind kind) const;
    /// True when a pixel point (origin bottom-left, like the pointer) lies on a button of the last pass: game
    /// code that reads the pointer can leave such presses to the overlay.
    bool IsOverButton(Vec2 pixels) const;

    /// Pixels (origin top-left) of a point given in the pointer's pixels (origin bottom-left).
    Vec2 ToOverlay(Vec2 pixels) const;

private:
    void Record(OverlayCall call);

    std::vector<OverlayCall> m_Calls;
    bool m_InPass = false;
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::OverlayAlign, "LEFT", "CENTER", "RIGHT")
