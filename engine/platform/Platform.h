#pragma once
// The platform the frame loop runs on: a window (or a canvas, or nothing), the input events it reports, the GL
// context the renderer and the overlay draw into (or none), a clock, and the folder where the player's data is
// kept. The loop (Application) is written once against this interface; each backend is one class beside it:
//
//   SdlPlatform       the desktop: an SDL2 window with an OpenGL 3.3 context (OpenGL ES 3.0 on phones)
//   NullPlatform      headless runs and tests: no window, no GL, a fixed frame time, the null renderer
//   BrowserPlatform   the WebAssembly build: the page's canvas with WebGL 2, persistent browser storage
//   TemplatePlatform  a stubbed skeleton to copy for the next backend (a phone app)
//
// Platform::Create picks the backend a run asks for; it is the only place that names the backends. A new backend
// is one more implementation of this interface plus a line there; the loop and the rest of the engine stay as
// they are.
//
// A platform is made first (cheap: nothing opened yet, so its storage folder can be asked for alone), then
// Open()ed once. Everything else is called only after a successful Open(), in the order of one frame:
// Now() · PollEvents() · (the World steps, the renderer draws, the overlay draws) · Present() · WaitUntil().

#include "engine/core/Math.h"
#include "engine/platform/InputEvent.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class OverlayBackend;
class RenderDevice;
class Services;

struct PlatformDesc {
    /// the window's title (desktops)
    std::string title = "Race";
    /// pixels, > 0: the window's size, or the screen size when there is no window; portrait by default
    int width = 540;
    int height = 960;
    /// wait for the display's refresh when presenting a frame
    bool vsync = true;
    /// no window: the null platform (fixed frame time, nothing drawn)
    bool headless = false;
};

class Platform {
public:
    virtual ~Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// The backend for a run: the null one when headless, else the build's windowed one (the SDL desktop).
    static std::unique_ptr<Platform> Create(const PlatformDesc& desc);

    /// Opens the window and its GL context (when the backend has them). False, with one logged line that names
    /// --headless, when no display can be had.
    virtual bool Open() = 0;

    /// Pixels of the drawable area: what the GL viewport covers, or the screen size when nothing is drawn.
    virtual glm::ivec2 DrawableSize() const = 0;
    /// The input events since the last call, oldest first.
    virtual std::vector<InputEvent> PollEvents() = 0;

    /// True when frames are drawn into a picture that can be shown and read back (a window, a canvas).
    virtual bool Draws() const = 0;
    /// The device the renderer draws with: OpenGL into the window's context, or the null device when nothing is
    /// drawn. nullptr, with one logged error, when the GPU lacks what the renderer needs.
    virtual std::unique_ptr<RenderDevice> CreateRenderDevice() = 0;
    /// The overlay's ImGui glue for this window and context; nullptr when nothing is drawn (the overlay pass still
    /// runs without it, recording what it would draw).
    virtual std::unique_ptr<OverlayBackend> CreateOverlayBackend() = 0;
    /// Shows what was drawn this frame.
    virtual void Present() = 0;

    /// Seconds on a steady clock (any start); frame times are measured with it.
    virtual double Now() const = 0;
    /// Waits until Now() reaches `seconds` (frame pacing); returns at once when it already has.
    virtual void WaitUntil(double seconds) = 0;
    /// True when the World steps by its fixed frame time instead of the measured one (no real clock).
    virtual bool FixedFrameTime() const = 0;

    /// Where the player's data (stored settings, event logs) is kept when a run names no folder.
    virtual std::filesystem::path StorageFolder() const = 0;

    /// Puts this platform's own services in place of the defaults, before the start scene loads (the browser's:
    /// vibration for haptics, the console for the analytics event log). The desktop and the null platform keep the
    /// defaults.
    virtual void InstallServices(Services& services) { (void)services; }

protected:
    Platform() = default;
};

} // namespace Engine
