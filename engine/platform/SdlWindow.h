#pragma once
// The desktop platform's window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 on phones),
// portrait by default. Each frame: PollEvents(), draw, SwapBuffers(). Events are handed to the overlay's ImGui as
// well, when an overlay is running (SdlOverlayBackend). SdlPlatform runs the game in one; render tests and
// benchmarks open one directly.

#include "engine/core/Math.h"
#include "engine/platform/InputEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace Engine {

struct SdlWindowDesc {
    /// shown in the title bar on desktops
    std::string title = "Race";
    /// pixels, > 0
    int width = 540;
    /// pixels, > 0
    int height = 960;
    /// the player may drag the window to another size
    bool resizable = true;
    /// wait for the display's refresh when swapping
    bool vsync = true;
    /// accept SDL's offscreen driver when no display is there: a window nobody sees, still drawn by the GPU
    /// (screenshots, render tests); otherwise that case counts as "no display"
    bool allowOffscreen = false;
    /// a drawing buffer with the screen's own pixels where the display scales (a browser's devicePixelRatio)
    bool highDpi = false;
};

class SdlWindow {
public:
    /// Opens the window and makes its GL context current; nullptr with one logged line when no display, window
    /// or OpenGL 3.3 context can be had.
    static std::unique_ptr<SdlWindow> Create(const SdlWindowDesc& desc);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The events since the last call, oldest first.
    std::vector<InputEvent> PollEvents();
    /// Shows what was drawn this frame.
    void SwapBuffers();
    /// Turns waiting for the display's refresh on or off; false when the driver refused.
    bool SetVsync(bool on);
    /// Changes the title bar's text.
    void SetTitle(const std::string& title);
    /// True when the window is drawn off screen (see SdlWindowDesc::allowOffscreen).
    bool IsOffscreen() const { return m_Offscreen; }
    /// Pixels of the drawable area (what the GL viewport covers).
    glm::ivec2 DrawableSize() const;
    /// Window size in the desktop's units (equal to DrawableSize unless the display scales).
    glm::ivec2 Size() const;

    /// The SDL window and GL context, for the overlay's ImGui backends.
    SDL_Window* Handle() const { return m_Window; }
    void* GlContext() const { return m_Context; }

    /// Turns SDL events into InputEvents: touches and the left mouse button become the primary pointer, with
    /// positions in drawable pixels from the bottom-left. Keeps which finger is the primary pointer.
    class EventTranslator {
    public:
        /// The event as the game sees it, if it is one the game reads. Sizes in window units and pixels.
        std::optional<InputEvent> Translate(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize);

        /// A RESIZE to `drawableSize` when it is not the size last reported (by an earlier call or by a window
        /// event); nullopt otherwise. SDL does not tell of every change of the drawable area: a browser's canvas can
        /// change its pixels while its size on the page stays the same. The first call only takes the size.
        std::optional<InputEvent> DrawableChanged(glm::ivec2 drawableSize);

    private:
        std::optional<glm::ivec2> m_ReportedDrawable;
        std::optional<int64_t> m_PrimaryFinger;
        bool m_MouseHeld = false;
    };

private:
    SdlWindow() = default;
    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    bool m_Offscreen = false;
    EventTranslator m_Translator;
};

} // namespace Engine
