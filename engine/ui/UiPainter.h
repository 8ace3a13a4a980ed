#pragma once
// What the screen UI draws with. UiSystem::Draw walks the canvases and hands every element's rectangles, pictures
// and texts to a painter, with the canvas groups' alpha already applied. The window's painter draws through the
// overlay; headless runs draw nothing (NullUiPainter) and tests record the calls (RecordingUiPainter).
//
// Rectangles are in screen pixels, origin bottom-left, +Y up. A rotation turns the rectangle counter-clockwise about
// its own centre, in degrees. Colours are RGBA in 0..1.

#include "engine/core/Reflection.h"
#include "engine/ui/UiGeometry.h"

#include <string_view>

namespace Engine {

/// Which side of its rectangle a text keeps to, left to right.
enum class UiTextAlign { LEFT, CENTER, RIGHT };
/// Which side of its rectangle a text keeps to, top to bottom.
enum class UiTextVerticalAlign { TOP, MIDDLE, BOTTOM };

/// How a text is drawn.
struct UiTextStyle {
    /// pixels, the height of one line, > 0
    float size = 32.f;
    Color colour;
    UiTextAlign align = UiTextAlign::CENTER;
    UiTextVerticalAlign verticalAlign = UiTextVerticalAlign::MIDDLE;
    bool bold = false;
    /// pixels of outline round the letters, 0 = none
    float outlineWidth = 0.f;
    Color outlineColour{0.f, 0.f, 0.f, 0.85f};
    /// pixels (+X right, +Y up) of the drop shadow, (0, 0) = none
    Vec2 shadowOffset{0.f};
    Color shadowColour{0.f, 0.f, 0.f, 0.4f};
};

class UiPainter {
public:
    virtual ~UiPainter() = default;
    /// A filled rectangle; `cornerRadius` in pixels, ≥ 0.
    virtual void DrawRect(const ScreenRect& rect, float rotation, const Color& colour, float cornerRadius) = 0;
    /// A picture stretched over the rectangle and tinted; `picture` is a texture name or a path under the content's
    /// resources; `cornerRadius` in pixels, ≥ 0.
    virtual void DrawImage(const ScreenRect& rect, float rotation, std::string_view picture, const Color& tint,
                           float cornerRadius) = 0;
    /// A text placed inside the rectangle as the style's alignment says; lines split at '\n'.
    virtual void DrawText(const ScreenRect& rect, float rotation, std::string_view text, const UiTextStyle& style) = 0;
    /// Pixels the text covers at `size` pixels per line. The default is an estimate (0.55 × size per character,
    /// 0.6 × when bold); painters with a real font measure it.
    virtual Vec2 MeasureText(std::string_view text, float size, bool bold) const;
};

/// Draws nothing (headless runs).
class NullUiPainter final : public UiPainter {
public:
    void DrawRect(const ScreenRect&, float, const Color&, float) override {}
    void DrawImage(const ScreenRect&, float, std::string_view, const Color&, float) override {}
    void DrawText(const ScreenRect&, float, std::string_view, const UiTextStyle&) override {}
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::UiTextAlign, "LEFT", "CENTER", "RIGHT")
ENGINE_ENUM_NAMES(Engine::UiTextVerticalAlign, "TOP", "MIDDLE", "BOTTOM")
