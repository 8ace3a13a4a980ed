/*
 * Passes rectangles, pictures and texts on to UiDraw and turns them once they are drawn. Each draw
 * method returns early when no overlay frame is running, then puts a TurnAfterwards guard on the
 * stack before it draws anything. The guard notes where the background list's vertices end, and
 * when the method returns its destructor rotates whatever was added after that mark. All draw
 * methods share that one ImGui list, so the order of guard first, drawing second decides what gets
 * turned.
 */
#include "engine/ui/UiDrawPainter.h"

#include "engine/ui/UiDraw.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Turns what was drawn into the overlay's background list since it was made about a screen point: UiDraw has no
// turned shapes, so the vertices are turned afterwards.
class TurnAfterwards {
public:
    // Keeps an index and not a pointer, because the vertex buffer may be reallocated as shapes are
    // added.
    TurnAfterwards(Vec2 centre, float degrees) : m_Centre(centre), m_Degrees(degrees) {
        if (Turning()) m_First = ImGui::GetBackgroundDrawList()->VtxBuffer.Size;
    }
    ~TurnAfterwards() {
        if (!Turning()) return;
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        const ImGuiIO& io = ImGui::GetIO();
        // The floor of 1e-3 keeps the divisions at the end of the loop finite if a framebuffer
        // scale is zero.
        const Vec2 scale{std::max(io.DisplayFramebufferScale.x, 1e-3f), std::max(io.DisplayFramebufferScale.y, 1e-3f)};
        const float height = io.DisplaySize.y * scale.y;
        // Counter-clockwise on a screen whose +Y is up.
        const float radians = m_Degrees * c_DegToRad;
        const float c = std::cos(radians), s = std::sin(radians);
        for (int i = m_First; i < list->VtxBuffer.Size; ++i) {
            ImVec2& pos = list->VtxBuffer[i].pos;
            // ImGui positions are in display units with +Y down, while the centre is in pixels
            // with +Y up. With a 600 unit high display at scale 2, height is 1200 and a vertex at
            // y = 100 becomes 1200 - 200 = 1000.
            const Vec2 p = Vec2(pos.x * scale.x, height - pos.y * scale.y) - m_Centre;
            const Vec2 turned = m_Centre + Vec2(p.x * c - p.y * s, p.x * s + p.y * c);
            pos = ImVec2(turned.x / scale.x, (height - turned.y) / scale.y);
        }
    }
    // A copy would have its own destructor and turn the same vertices a second time.
    TurnAfterwards(const TurnAfterwards&) = delete;
    TurnAfterwards& operator=(const TurnAfterwards&) = delete;

private:
    // Angles of up to 0.01 degrees count as straight, which skips the vertex pass.
    bool Turning() const { return std::abs(m_Degrees) > 0.01f && UiDraw::Active(); }
    Vec2 m_Centre;
    float m_Degrees;
    int m_First = 0;
};

Vec4 ToVec4(const Color& c) { return c.ToVec4(); }

} // namespace

void UiDrawPainter::DrawRect(const ScreenRect& rect, float rotation, const Color& colour, float cornerRadius) {
    if (!UiDraw::Active()) return;
    TurnAfterwards turn(rect.Center(), rotation);
    UiDraw::RoundedRect(rect.min, rect.size, ToVec4(colour), cornerRadius);
}

void UiDrawPainter::DrawImage(const ScreenRect& rect, float rotation, std::string_view picture, const Color& tint,
                              float cornerRadius) {
    if (!UiDraw::Active()) return;
    TurnAfterwards turn(rect.Center(), rotation);
    // An empty std::function throws when called, so a missing lookup is treated as a picture that
    // was not found.
    const uintptr_t texture = m_Pictures ? m_Pictures(picture) : 0;
    if (texture)
        UiDraw::TexturedRect(texture, rect.min, rect.size, ToVec4(tint), Vec4(0.f, 0.f, 1.f, 1.f), cornerRadius);
    else
        UiDraw::RoundedRect(rect.min, rect.size, ToVec4(tint), cornerRadius);
}

void UiDrawPainter::DrawText(const ScreenRect& rect, float rotation, std::string_view text, const UiTextStyle& style) {
    if (!UiDraw::Active() || text.empty()) return;
    TurnAfterwards turn(rect.Center(), rotation);
    UiDraw::TextStyle drawn;
    drawn.size = style.size;
    drawn.colour = ToVec4(style.colour);
    drawn.outline = style.outlineWidth;
    drawn.outlineColour = ToVec4(style.outlineColour);
    drawn.shadowOffset = style.shadowOffset;
    drawn.shadowColour = ToVec4(style.shadowColour);
    // Starts at the centre; the horizontal choice changes only x and the vertical choice only y.
    // For min (100, 50) and size (200, 40), LEFT with TOP gives (100, 90). The turn still goes
    // about the rectangle's centre, wherever the text is anchored.
    Vec2 at = rect.Center();
    switch (style.align) {
    case UiTextAlign::LEFT:
        at.x = rect.min.x;
        drawn.align = UiDraw::TextAlign::LEFT;
        break;
    case UiTextAlign::CENTER:
        drawn.align = UiDraw::TextAlign::CENTER;
        break;
    case UiTextAlign::RIGHT:
        at.x = rect.Max().x;
        drawn.align = UiDraw::TextAlign::RIGHT;
        break;
    }
    switch (style.verticalAlign) {
    case UiTextVerticalAlign::TOP:
        at.y = rect.Max().y;
        drawn.verticalAlign = UiDraw::TextVerticalAlign::TOP;
        break;
    case UiTextVerticalAlign::MIDDLE:
        drawn.verticalAlign = UiDraw::TextVerticalAlign::MIDDLE;
        break;
    case UiTextVerticalAlign::BOTTOM:
        at.y = rect.min.y;
        drawn.verticalAlign = UiDraw::TextVerticalAlign::BOTTOM;
        break;
    }
    UiDraw::Text(text, at, drawn);
}

Vec2 UiDrawPainter::MeasureText(std::string_view text, float size, bool bold) const {
    // The qualified call runs the base estimate without virtual dispatch: ten plain characters at
    // size 20 give 110 by 20.
    if (!UiDraw::Active()) return UiPainter::MeasureText(text, size, bold);
    return UiDraw::MeasureText(text, size);
}

} // namespace Engine
