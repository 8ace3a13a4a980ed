#pragma once
// The overlay: Dear ImGui set up for the game window, with a real TTF font baked at a few sizes for the game's big
// labels. Each frame, after the scene is drawn: BeginFrame(), draw (UiDraw, developer panels), EndFrame().
// Only one overlay runs at a time (ImGui keeps one current context). The window system and GL binding underneath
// are the platform's (OverlayBackend); the overlay keeps the ImGui context, the style and the fonts.

#include "engine/core/Math.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct ImFont;
struct ImGuiContext;

namespace Engine {

class OverlayBackend;

struct OverlayDesc {
    /// the content folder the fonts come from; empty: DefaultContentRoot()
    std::filesystem::path contentRoot;
    /// TTF files of the content folder by name, tried in order (the first one found is used): the game's rounded
    /// Comfortaa Bold, which ships in content/fonts/ with its licence
    std::vector<std::string> fontNames{"fonts/Comfortaa-Bold.ttf"};
    /// pixel sizes on a reference screen, each baked once (scaled to the window)
    std::vector<float> fontSizes{18.f, 32.f, 64.f, 128.f};
    /// pixels; the screen the font sizes are meant for (portrait 540 × 960)
    Vec2 referenceSize{540.f, 960.f};
    /// pixels; bigger sizes are drawn from the biggest baked font, scaled up (keeps the atlas small)
    float maxBakedSize = 160.f;
};

/// One baked font.
struct OverlayFont {
    /// pixels as baked (after scaling to the window)
    float pixelSize;
    /// the ImGui font, owned by the overlay's ImGui context
    ImFont* font;
};

class Overlay {
public:
    /// Sets ImGui up for the platform's window and GL context (Platform::CreateOverlayBackend); nullptr with one
    /// logged error when that fails or another overlay is running.
    static std::unique_ptr<Overlay> Create(std::unique_ptr<OverlayBackend> backend, const OverlayDesc& desc = {});
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    /// Starts an ImGui frame (re-bakes the fonts first when the window's size changed a lot).
    void BeginFrame();
    /// Renders what was drawn since BeginFrame() into the window's back buffer.
    void EndFrame();
    /// True between BeginFrame() and EndFrame().
    bool InFrame() const { return m_InFrame; }

    /// The baked fonts, smallest first.
    const std::vector<OverlayFont>& Fonts() const { return m_Fonts; }
    /// The font to draw text `pixelSize` pixels high with: the smallest baked one at least that big, else the biggest.
    ImFont* FontFor(float pixelSize) const;
    /// Screen pixels per reference pixel (see OverlayDesc::referenceSize), > 0.
    float UiScale() const { return m_Scale; }
    /// True when a developer panel is under the pointer (the game should not take that press).
    bool WantsPointer() const;

    /// The overlay that is running, or nullptr (used by UiDraw).
    static Overlay* Current() { return s_Current; }

private:
    Overlay(std::unique_ptr<OverlayBackend> backend, const OverlayDesc& desc);
    bool Init();
    void BakeFonts(bool upload);
    float ScaleForWindow() const;

    static Overlay* s_Current;
    std::unique_ptr<OverlayBackend> m_Backend;
    OverlayDesc m_Desc;
    ImGuiContext* m_Context = nullptr;
    bool m_InFrame = false;
    bool m_Started = false; // the backend made its GL objects (in the first BeginFrame)
    float m_Scale = 1.f;
    std::vector<OverlayFont> m_Fonts;
};

} // namespace Engine
