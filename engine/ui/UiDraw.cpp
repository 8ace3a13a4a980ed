/*
 * Draws shapes, text and pictures through ImGui for callers that count in pixels from the
 * bottom-left. Each drawing function first asks GetCanvas for the overlay's open frame and does
 * nothing when there is none. Points go through Canvas::ToImGui, which flips Y and divides by the
 * framebuffer scale, while radii, thicknesses and font sizes are divided by scale.y alone.
 * Everything lands in one background draw list, so later calls cover earlier ones.
 */
#include "engine/ui/UiDraw.h"

#include "engine/ui/Overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace Engine::UiDraw {
namespace {

// The overlay's frame, seen in our pixel convention. ImGui counts in its own units from the top-left; the two
// differ by the framebuffer scale (high-density screens) and by which way Y runs.
struct Canvas {
    // Borrowed from ImGui for the current frame, so a Canvas is fetched anew in each function and
    // not kept.
    ImDrawList* list;
    Vec2 scale;   // pixels per ImGui unit
    float height; // pixels

    // With scale 2 and height 2000, pixel (100, 1900) becomes (50, 50) in ImGui units.
    ImVec2 ToImGui(const Vec2& p) const { return ImVec2(p.x / scale.x, (height - p.y) / scale.y); }
};

bool GetCanvas(Canvas& canvas) {
    Overlay* overlay = Overlay::Current();
    if (!overlay || !overlay->InFrame()) return false;
    const ImGuiIO& io = ImGui::GetIO();
    // The lower bound keeps the divisions by scale finite when ImGui reports a scale of zero.
    canvas.scale = Vec2(std::max(io.DisplayFramebufferScale.x, 1e-3f), std::max(io.DisplayFramebufferScale.y, 1e-3f));
    canvas.height = io.DisplaySize.y * canvas.scale.y;
    canvas.list = ImGui::GetBackgroundDrawList();
    return true;
}

ImU32 ToColour(const Vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Gives at least one line, even for empty text, and a trailing newline adds an empty last line.
// The views point into text and must not outlive it.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Width in pixels of one line drawn with `font` at `size` pixels.
float LineWidth(ImFont* font, const Canvas& canvas, std::string_view line, float size) {
    // The size goes in as ImGui units and the width comes back in them, hence the two conversions.
    // FLT_MAX and 0 turn off clipping and wrapping.
    const ImVec2 units =
        font->CalcTextSizeA(size / canvas.scale.y, FLT_MAX, 0.f, line.data(), line.data() + line.size());
    return units.x * canvas.scale.x;
}

} // namespace

bool Active() {
    Canvas canvas;
    return GetCanvas(canvas);
}

Vec2 ScreenSize() {
    Canvas canvas;
    if (!GetCanvas(canvas)) return Vec2(0.f);
    return Vec2(ImGui::GetIO().DisplaySize.x * canvas.scale.x, canvas.height);
}

void RoundedRect(const Vec2& min, const Vec2& size, const Vec4& colour, float radius) {
    Canvas canvas;
    if (!GetCanvas(canvas) || size.x <= 0.f || size.y <= 0.f) return;
    // ImGui takes the upper-left corner first, which here is min.y + size.y. On a canvas 1000 high
    // at scale 1, min (10, 20) and size (100, 50) give (10, 930) to (110, 980).
    canvas.list->AddRectFilled(canvas.ToImGui({min.x, min.y + size.y}), canvas.ToImGui({min.x + size.x, min.y}),
                               ToColour(colour), std::max(radius, 0.f) / canvas.scale.y);
}

void RoundedRectOutline(const Vec2& min, const Vec2& size, const Vec4& colour, float radius, float thickness) {
    Canvas canvas;
    if (!GetCanvas(canvas) || size.x <= 0.f || size.y <= 0.f || thickness <= 0.f) return;
    canvas.list->AddRect(canvas.ToImGui({min.x, min.y + size.y}), canvas.ToImGui({min.x + size.x, min.y}),
                         ToColour(colour), std::max(radius, 0.f) / canvas.scale.y, 0, thickness / canvas.scale.y);
}

void Circle(const Vec2& center, float radius, const Vec4& colour) {
    Canvas canvas;
    if (!GetCanvas(canvas) || radius <= 0.f) return;
    // A segment count of 0 lets ImGui choose one to suit the radius.
    canvas.list->AddCircleFilled(canvas.ToImGui(center), radius / canvas.scale.y, ToColour(colour), 0);
}

Vec2 MeasureText(std::string_view text, float size) {
    Canvas canvas;
    if (!GetCanvas(canvas) || size <= 0.f) return Vec2(0.f);
    ImFont* font = Overlay::Current()->FontFor(size);
    float width = 0.f;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::string_view line : lines)
        width = std::max(width, LineWidth(font, canvas, line, size));
    // Empty lines count towards the height: "ab" followed by a newline measures 64 at size 32.
    return Vec2(width, size * float(lines.size()));
}

void Text(std::string_view text, const Vec2& position, const TextStyle& style) {
    Canvas canvas;
    if (!GetCanvas(canvas) || style.size <= 0.f || text.empty()) return;
    ImFont* font = Overlay::Current()->FontFor(style.size);
    const float units = style.size / canvas.scale.y;
    const std::vector<std::string_view> lines = Lines(text);
    // Align on the capitals rather than on the line box, so labels sit centred in their buttons with any font:
    // where the top of an 'H' and the baseline lie below the top of a line, in pixels.
    const float toPixels = style.size / std::max(font->FontSize, 1.f);
    // Without the fallback a font lacking 'H' gives null instead of the box of some substitute
    // glyph, and the estimates below take over.
    const ImFontGlyph* h = font->FindGlyphNoFallback('H');
    const float capTop = (h ? h->Y0 : font->FontSize * 0.25f) * toPixels;
    const float baseline = (h ? h->Y1 : font->Ascent) * toPixels;
    // Lines returns at least one line, so the subtraction cannot wrap around.
    const float below = style.size * float(lines.size() - 1); // from the first line's top to the last line's
    // The y of the first line's top, counted upwards. With size 40, capTop 10, baseline 30 and two
    // lines, MIDDLE gives position.y + 40: the first capitals start 30 above the position and the
    // last baseline lies 30 below it.
    const float top = style.verticalAlign == TextVerticalAlign::TOP ? position.y + capTop
                      : style.verticalAlign == TextVerticalAlign::MIDDLE
                          ? position.y + (capTop + baseline + below) * 0.5f
                          : position.y + below + baseline;

    // Offsets (pixels) to stamp the outline with: a ring, denser for thick outlines so it stays round.
    std::vector<Vec2> ring;
    if (style.outline > 0.f) {
        const int taps = style.outline > 2.f ? 16 : 8;
        // The taps split the full turn evenly, every 45 degrees for 8 and every 22.5 for 16, and
        // stop one step short of the start so that no offset repeats.
        for (int i = 0; i < taps; ++i) {
            const float angle = float(i) / float(taps) * 2.f * 3.14159265f;
            ring.push_back(Vec2(std::cos(angle), std::sin(angle)) * style.outline);
        }
    }
    const bool shadow = style.shadowOffset != Vec2(0.f) && style.shadowColour.a > 0.f;

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Nothing to draw, but the index still advances, so a blank line keeps its height.
        if (line.empty()) continue;
        const float width = LineWidth(font, canvas, line, style.size);
        const float left = style.align == TextAlign::LEFT     ? position.x
                           : style.align == TextAlign::CENTER ? position.x - width * 0.5f
                                                              : position.x - width;
        // Whole pixels keep the glyphs sharp. The offset is subtracted because lines run down
        // while Y runs up.
        const Vec2 corner{std::round(left), std::round(top - style.size * float(i))};
        auto stamp = [&](const Vec2& offset, ImU32 colour) {
            canvas.list->AddText(font, units, canvas.ToImGui(corner + offset), colour, line.data(),
                                 line.data() + line.size());
        };
        // Shadow, outline and fill are stamped in this order so that the fill ends on top. The
        // shadow repeats the ring to be as wide as the outlined text; with 8 taps a line takes 1 +
        // 8 + 8 + 1 = 18 stamps.
        if (shadow) {
            const ImU32 colour = ToColour(style.shadowColour);
            stamp(style.shadowOffset, colour);
            for (const Vec2& offset : ring)
                stamp(style.shadowOffset + offset, colour);
        }
        const ImU32 outline = ToColour(style.outlineColour);
        for (const Vec2& offset : ring)
            stamp(offset, outline);
        stamp(Vec2(0.f), ToColour(style.colour));
    }
}

void TexturedRect(uintptr_t texture, const Vec2& min, const Vec2& size, const Vec4& tint, const Vec4& uvRect,
                  float rounding) {
    Canvas canvas;
    if (!GetCanvas(canvas) || !texture || size.x <= 0.f || size.y <= 0.f) return;
    const ImTextureID id = reinterpret_cast<ImTextureID>(texture);
    // The upper-left corner is paired with uvRect.xy and the lower-right with uvRect.zw, so v
    // grows downwards on the screen.
    const ImVec2 a = canvas.ToImGui({min.x, min.y + size.y});
    const ImVec2 b = canvas.ToImGui({min.x + size.x, min.y});
    const ImVec2 uv0(uvRect.x, uvRect.y), uv1(uvRect.z, uvRect.w);
    if (rounding > 0.f)
        canvas.list->AddImageRounded(id, a, b, uv0, uv1, ToColour(tint), rounding / canvas.scale.y);
    else
        canvas.list->AddImage(id, a, b, uv0, uv1, ToColour(tint));
}

} // namespace Engine::UiDraw
