#pragma once
// A painter that keeps every call, for tests: what was drawn, where, in which colour and in which order.

#include "engine/ui/UiPainter.h"

#include <string>
#include <vector>

namespace Engine {

/// One recorded painter call.
struct UiPaintCall {
    enum class Kind { RECT, IMAGE, TEXT };
    Kind kind = Kind::RECT;
    /// pixels, before rotation
    ScreenRect rect;
    /// degrees counter-clockwise about the rect's centre
    float rotation = 0.f;
    /// fill colour, picture tint or text colour (alpha included)
    Color colour;
    /// pixels (rects and images)
    float cornerRadius = 0.f;
    /// images: the picture name
    std::string picture;
    /// texts: the text and its style
    std::string text;
    UiTextStyle style;
};

class RecordingUiPainter final : public UiPainter {
public:
    void DrawRect(const ScreenRect& rect, float rotation, const Color& colour, float cornerRadius) override;
    void DrawImage(const ScreenRect& rect, float rotation, std::string_view picture, const Color& tint,
                   float cornerRadius) override;
    void DrawText(const ScreenRect& rect, float rotation, std::string_view text, const UiTextStyle& style) override;

    /// Every call so far, in order.
    const std::vector<UiPaintCall>& Calls() const { return m_Calls; }
    /// The first text call that drew exactly `text`, or nullptr.
    const UiPaintCall* FindText(std::string_view text) const;
    /// The first image call of that picture, or nullptr.
    const UiPaintCall* FindImage(std::string_view picture) const;
    /// The texts drawn, in order.
    std::vector<std::string> Texts() const;
    void Clear() { m_Calls.clear(); }

private:
    std::vector<UiPaintCall> m_Calls;
};

} // namespace Engine
