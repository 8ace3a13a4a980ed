#pragma once
// Drawing the game's screen labels and panels through the overlay: rounded rectangles, outlined text, images.
// Everything goes into the background layer (above the 3D scene, below developer panels) of the current overlay
// frame; with no overlay running (the headless run) the calls do nothing.
//
// Positions and sizes are in pixels of the drawable area, origin at the bottom-left, +Y up (like the pointer).
// Colours are sRGB in 0..1 with alpha.

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace Engine::UiDraw {

/// Which side of a text line sits at the position.
enum class TextAlign { LEFT, CENTER, RIGHT };
/// Which height of a text block sits at the position.
enum class TextVerticalAlign {
    TOP,    ///< the tops of the first line's capitals at the position
    MIDDLE, ///< the block from the first line's capitals to the last line's baseline centred on the position
    BOTTOM  ///< the last line's baseline at the position (descenders hang below)
};

/// How a text is drawn.
struct TextStyle {
    /// pixels, the height of a line, > 0
    float size = 32.f;
    /// sRGB and opacity of the letters
    Vec4 colour{1.f};
    /// which side of the text sits at the position
    TextAlign align = TextAlign::CENTER;
    /// which height of the text sits at the position
    TextVerticalAlign verticalAlign = TextVerticalAlign::MIDDLE;
    /// pixels of outline round the letters, 0 = none
    float outline = 0.f;
    /// sRGB and opacity
    Vec4 outlineColour{0.f, 0.f, 0.f, 0.85f};
    /// pixels (+X right, +Y up) of the drop shadow, (0, 0) = none
    Vec2 shadowOffset{0.f};
    /// sRGB and opacity
    Vec4 shadowColour{0.f, 0.f, 0.f, 0.4f};
};

/// True when drawing goes anywhere (an overlay is between BeginFrame and EndFrame).
bool Active();
/// Drawable size in pixels as the overlay sees it; (0, 0) when not Active().
Vec2 ScreenSize();
/// A filled rectangle with round corners; `min` is its bottom-left corner; radius in pixels, ≥ 0.
void RoundedRect(const Vec2& min, const Vec2& size, const Vec4& colour, float radius);
/// A rectangle's outline with round corners, `thickness` pixels wide.
void RoundedRectOutline(const Vec2& min, const Vec2& size, const Vec4& colour, float radius, float thickness);
/// A filled disc; radius in pixels.
void Circle(const Vec2& center, float radius, const Vec4& colour);
/// Text at `position` (see TextStyle for which point of the text that is); lines split at '\n', each aligned.
void Text(std::string_view text, const Vec2& position, const TextStyle& style);
/// Pixels the text's line boxes cover at `size` pixels per line (width of the widest line, lines × size);
/// (0, 0) when not Active().
Vec2 MeasureText(std::string_view text, float size);
/// A texture (from RenderDevice::UiTexture) stretched over the rectangle, tinted; uvRect is (u0, v0, u1, v1) with
/// v down the picture (0 = top row); rounding in pixels.
void TexturedRect(uintptr_t texture, const Vec2& min, const Vec2& size, const Vec4& tint = Vec4(1.f),
                  const Vec4& uvRect = Vec4(0.f, 0.f, 1.f, 1.f), float rounding = 0.f);

} // namespace Engine::UiDraw
