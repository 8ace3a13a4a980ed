#pragma once
// The window's screen-UI painter: draws the canvases' rectangles, pictures and texts through the overlay
// (UiDraw), with real font measuring. Turned elements are drawn straight and then turned about their centre.
// Outside an overlay frame (headless runs) it draws nothing and measures with the painter's estimate.
//
// Pictures are named as the screen UI names them (a texture name, or a path under the content's resources); the
// lookup given at construction turns a name into an overlay texture handle (0: not found, drawn as a plain
// rectangle in the tint).

#include "engine/ui/UiPainter.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Engine {

class UiDrawPainter final : public UiPainter {
public:
    /// Turns a picture name into an overlay texture handle (RenderDevice::UiTexture), 0 when none.
    using PictureLookup = std::function<uintptr_t(std::string_view picture)>;

    explicit UiDrawPainter(PictureLookup pictures = {}) : m_Pictures(std::move(pictures)) {}

    void DrawRect(const ScreenRect& rect, float rotation, const Color& colour, float cornerRadius) override;
    void DrawImage(const ScreenRect& rect, float rotation, std::string_view picture, const Color& tint,
                   float cornerRadius) override;
    void DrawText(const ScreenRect& rect, float rotation, std::string_view text, const UiTextStyle& style) override;
    /// The overlay font's size of the text while an overlay frame runs, else the estimate.
    Vec2 MeasureText(std::string_view text, float size, bool bold) const override;

private:
    PictureLookup m_Pictures;
};

} // namespace Engine
