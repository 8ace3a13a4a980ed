/*
 * Turns each overlay call into a record and, while the window's overlay frame is open, into
 * drawing as well. Button, Label and Box take rectangles measured from the top-left, append to
 * m_Calls first, and flip Y only for UiDraw, which counts from the bottom-left. Button decides its
 * click from the pointer alone, so its result is the same with and without a window. RunPass
 * empties the record and lets the behaviours fill it again; CallsOf and IsOverButton read whatever
 * it holds.
 */
#include "engine/ui/OverlayGui.h"

#include "engine/core/World.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>

namespace Engine {
namespace {

// The look of developer buttons: dark glass with white writing, lighter while the finger is on them.
constexpr Vec4 c_ButtonColour{0.10f, 0.12f, 0.22f, 0.78f};
constexpr Vec4 c_ButtonHeldColour{0.28f, 0.34f, 0.60f, 0.9f};
constexpr Vec4 c_ButtonEdgeColour{1.f, 1.f, 1.f, 0.35f};
constexpr float c_ButtonRounding = 14.f;
constexpr float c_ButtonInset = 3.f;

} // namespace

OverlayGui& OverlayGui::Of(World& world) { return world.GetModule<OverlayGui>(); }

// The flip is its own inverse: on a screen 1000 high, a pointer y of 900 becomes 100, and 100
// becomes 900.
Vec2 OverlayGui::ToOverlay(Vec2 pixels) const { return {pixels.x, float(m_World.ScreenHeight()) - pixels.y}; }

bool OverlayGui::Button(const OverlayRect& rect, std::string_view label, float fontSize) {
    const Input& input = m_World.GetInput();
    const bool over = rect.Contains(ToOverlay(input.PointerPosition()));
    const bool clicked = input.PointerPressed() && over;
    Record({.kind = OverlayCall::Kind::BUTTON,
            .rect = rect,
            .label = std::string(label),
            .fontSize = fontSize,
            .clicked = clicked});

    if (UiDraw::Active() && rect.width > 0.f && rect.height > 0.f) {
        // Drawn a little inside its rectangle so that a row of buttons reads as separate keys.
        const float inset = std::min({c_ButtonInset, rect.width * 0.25f, rect.height * 0.25f});
        const float screenHeight = float(m_World.ScreenHeight());
        // UiDraw wants the lower-left corner, while rect.y + rect.height is the lower edge counted
        // from the top. On a screen 1920 high, y 1816 and height 96 put that edge at 8, and an
        // inset of 3 lifts it to 11.
        const Vec2 min{rect.x + inset, screenHeight - rect.y - rect.height + inset};
        const Vec2 size{rect.width - 2.f * inset, rect.height - 2.f * inset};
        // A pointer held down and slid onto the button lights it without clicking it, since a
        // click needs the press itself to fall inside.
        const bool held = over && (input.PointerHeld() || input.PointerPressed());
        UiDraw::RoundedRect(min, size, held ? c_ButtonHeldColour : c_ButtonColour, c_ButtonRounding);
        UiDraw::RoundedRectOutline(min, size, c_ButtonEdgeColour, c_ButtonRounding, 2.f);
        UiDraw::Text(label, min + size * 0.5f,
                     {.size = fontSize, .colour = Vec4(1.f), .outline = fontSize >= 28.f ? 2.f : 0.f});
    }
    return clicked;
}

void OverlayGui::Label(const OverlayRect& rect, std::string_view text, float fontSize, const Color& colour,
                       OverlayAlign align) {
    Record({.kind = OverlayCall::Kind::LABEL,
            .rect = rect,
            .label = std::string(text),
            .fontSize = fontSize,
            .colour = colour,
            .align = align});
    if (!UiDraw::Active()) return;
    const float screenHeight = float(m_World.ScreenHeight());
    const float middle = screenHeight - rect.y - rect.height * 0.5f;
    // The anchor must lie on the same side as the text alignment chosen below, or the text would
    // run out of its rectangle. For x 100 and width 200 it is 100, 200 or 300.
    const float x = align == OverlayAlign::LEFT     ? rect.x
                    : align == OverlayAlign::CENTER ? rect.x + rect.width * 0.5f
                                                    : rect.x + rect.width;
    const UiDraw::TextAlign side = align == OverlayAlign::LEFT     ? UiDraw::TextAlign::LEFT
                                   : align == OverlayAlign::CENTER ? UiDraw::TextAlign::CENTER
                                                                   : UiDraw::TextAlign::RIGHT;
    // A thin dark edge keeps developer text readable over a bright sky.
    UiDraw::Text(text, {x, middle},
                 {.size = fontSize, .colour = colour.ToVec4(), .align = side, .outline = fontSize >= 20.f ? 2.f : 1.f});
}

void OverlayGui::Box(const OverlayRect& rect, const Color& colour) {
    Record({.kind = OverlayCall::Kind::BOX, .rect = rect, .colour = colour});
    if (!UiDraw::Active()) return;
    const float screenHeight = float(m_World.ScreenHeight());
    UiDraw::RoundedRect({rect.x, screenHeight - rect.y - rect.height}, {rect.width, rect.height}, colour.ToVec4(), 0.f);
}

void OverlayGui::RunPass() {
    // Cleared here rather than after the loop, so that the last pass stays readable between
    // passes, which IsOverButton relies on.
    m_Calls.clear();
    m_InPass = true;
    // Over a snapshot: behaviours added by an overlay hook take part from the next pass.
    const std::vector<Behaviour*>& all = m_World.OverlayBehaviours();
    const size_t count = all.size();
    // The count taken beforehand leaves out entries appended by a hook; the second test keeps the
    // index inside the list should it get shorter meanwhile.
    for (size_t i = 0; i < count && i < all.size(); ++i) {
        Behaviour* b = all[i];
        if (b && b->OverridesOverlay() && b->IsActiveAndEnabled()) b->OnOverlay();
    }
    m_InPass = false;
}

std::vector<OverlayCall> OverlayGui::CallsOf(OverlayCall::Kind kind) const {
    std::vector<OverlayCall> out;
    for (const OverlayCall& call : m_Calls)
        if (call.kind == kind) out.push_back(call);
    return out;
}

bool OverlayGui::IsOverButton(Vec2 pixels) const {
    const Vec2 point = ToOverlay(pixels);
    return std::any_of(m_Calls.begin(), m_Calls.end(), [&](const OverlayCall& call) {
        return call.kind == OverlayCall::Kind::BUTTON && call.rect.Contains(point);
    });
}

void OverlayGui::Record(OverlayCall call) { m_Calls.push_back(std::move(call)); }

} // namespace Engine
