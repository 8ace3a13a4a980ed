/*
 * Answers each draw call by appending one UiPaintCall to m_Calls, so the order of the list is the
 * order of painting, and the lookups scan it from the front to find the earliest match.
 */
#include "engine/ui/RecordingUiPainter.h"

namespace Engine {

void RecordingUiPainter::DrawRect(const ScreenRect& rect, float rotation, const Color& colour, float cornerRadius) {
    m_Calls.push_back({.kind = UiPaintCall::Kind::RECT,
                       .rect = rect,
                       .rotation = rotation,
                       .colour = colour,
                       .cornerRadius = cornerRadius});
}

void RecordingUiPainter::DrawImage(const ScreenRect& rect, float rotation, std::string_view picture, const Color& tint,
                                   float cornerRadius) {
    // The picture name is copied into a string because the record outlives the view it came in.
    m_Calls.push_back({.kind = UiPaintCall::Kind::IMAGE,
                       .rect = rect,
                       .rotation = rotation,
                       .colour = tint,
                       .cornerRadius = cornerRadius,
                       .picture = std::string(picture)});
}

void RecordingUiPainter::DrawText(const ScreenRect& rect, float rotation, std::string_view text,
                                  const UiTextStyle& style) {
    // The text colour is kept twice, in colour and inside style, so that colour can be read the
    // same way for every kind of call.
    m_Calls.push_back({.kind = UiPaintCall::Kind::TEXT,
                       .rect = rect,
                       .rotation = rotation,
                       .colour = style.colour,
                       .text = std::string(text),
                       .style = style});
}

// The result points into m_Calls, so use it before the next draw call or Clear(): growing the
// vector can move its elements.
const UiPaintCall* RecordingUiPainter::FindText(std::string_view text) const {
    for (const UiPaintCall& c : m_Calls)
        if (c.kind == UiPaintCall::Kind::TEXT && c.text == text) return &c;
    return nullptr;
}

const UiPaintCall* RecordingUiPainter::FindImage(std::string_view picture) const {
    for (const UiPaintCall& c : m_Calls)
        if (c.kind == UiPaintCall::Kind::IMAGE && c.picture == picture) return &c;
    return nullptr;
}

std::vector<std::string> RecordingUiPainter::Texts() const {
    std::vector<std::string> out;
    for (const UiPaintCall& c : m_Calls)
        if (c.kind == UiPaintCall::Kind::TEXT) out.push_back(c.text);
    return out;
}

} // namespace Engine
