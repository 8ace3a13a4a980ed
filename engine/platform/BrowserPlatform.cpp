#include "engine/platform/BrowserPlatform.h"

#if defined(__EMSCRIPTEN__)

#include "engine/core/Log.h"
#include "engine/platform/SdlOverlayBackend.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/RenderDevice.h"
#include "engine/services/BrowserHaptics.h"
#include "engine/services/Services.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>

// clang-format off: JavaScript inside
// The page's side (the functions web/pre.js sets up on the Module).
EM_JS(void, race_storage_sync, (), {
    if (Module.raceSyncStorage) Module.raceSyncStorage();
});
EM_JS(void, race_console_log, (const char* line), { console.log(UTF8ToString(line)); });
EM_JS(double, race_page_width, (), { return (typeof window != 'undefined' && window.innerWidth) || 412; });
EM_JS(double, race_page_height, (), { return (typeof window != 'undefined' && window.innerHeight) || 915; });
// Back to the page until it draws its next frame: the canvas is shown, events arrive, then the loop goes on.
EM_ASYNC_JS(void, race_next_animation_frame, (), {
    await new Promise(function(resolve) {
        if (typeof requestAnimationFrame == 'function' && !document.hidden)
            requestAnimationFrame(function() { resolve(); });
        else
            setTimeout(resolve, 100); // a hidden page draws no frames; keep the game ticking slowly
    });
});
// clang-format on

namespace Engine {
namespace {

// SDL's canvas (its default selector).
constexpr const char* c_Canvas = "#canvas";

// SDL reckons the drawable area as the canvas's page size times the device pixel ratio, and sizes the canvas's
// drawing buffer with the same product rounded its own way: at a ratio such as 2.6 the two can differ by a pixel,
// and a page that resizes the buffer itself leaves them apart altogether. The World, the renderer's viewport,
// ImGui's frame and the pointer positions all go by SDL's figure, so the buffer is made to match it.
void MatchCanvasToDrawable(const SdlWindow& window) {
    const glm::ivec2 drawable = window.DrawableSize();
    int width = 0, height = 0;
    if (emscripten_get_canvas_element_size(c_Canvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) return;
    if (drawable.x <= 0 || drawable.y <= 0 || (width == drawable.x && height == drawable.y)) return;
    emscripten_set_canvas_element_size(c_Canvas, drawable.x, drawable.y);
    Log::Info("Browser: the canvas's drawing buffer is {} x {} (it was {} x {})", drawable.x, drawable.y, width,
              height);
}

} // namespace

BrowserPlatform::BrowserPlatform(const PlatformDesc& desc) : m_Desc(desc) {}

BrowserPlatform::~BrowserPlatform() {
    m_Window.reset();
    race_storage_sync();
}

bool BrowserPlatform::Open() {
    // The page sizes the canvas (it fills the screen in CSS pixels); the drawing buffer has the screen's pixels.
    m_Window = SdlWindow::Create({.title = m_Desc.title,
                                  .width = std::max(int(race_page_width()), 1),
                                  .height = std::max(int(race_page_height()), 1),
                                  .resizable = true,
                                  .vsync = m_Desc.vsync,
                                  .highDpi = true});
    if (!m_Window) return false; // SdlWindow has said why (no WebGL 2 context); the page shows it too
    MatchCanvasToDrawable(*m_Window);
    m_LastSync = Now();
    return true;
}

glm::ivec2 BrowserPlatform::DrawableSize() const { return m_Window->DrawableSize(); }

std::vector<InputEvent> BrowserPlatform::PollEvents() {
    std::vector<InputEvent> events = m_Window->PollEvents(); // a resize of the page is handled by SDL in here
    MatchCanvasToDrawable(*m_Window);
    return events;
}

std::unique_ptr<RenderDevice> BrowserPlatform::CreateRenderDevice() {
    // A phone's browser draws a screen of two to three million pixels on a phone's GPU (or on a software one):
    // no multisampling and a smaller shadow map keep it near the frame rate; the desktop keeps the defaults.
    return RenderDevice::CreateOpenGl({.msaaSamples = 1, .shadowMapSize = 1024});
}

std::unique_ptr<OverlayBackend> BrowserPlatform::CreateOverlayBackend() {
    return std::make_unique<SdlOverlayBackend>(*m_Window);
}

void BrowserPlatform::Present() {
    m_Window->SwapBuffers();
    // Settings are flushed to the folder as the game asks; the folder reaches IndexedDB from here, once a second.
    if (const double now = Now(); now - m_LastSync >= 1.0) {
        m_LastSync = now;
        race_storage_sync();
    }
    race_next_animation_frame();
}

double BrowserPlatform::Now() const { return emscripten_get_now() / 1000.0; }

void BrowserPlatform::WaitUntil(double seconds) {
    const double wait = seconds - Now();
    if (wait > 0.001) emscripten_sleep(unsigned(wait * 1000.0));
}

void BrowserPlatform::InstallServices(Services& services) {
    services.SetHaptics(std::make_shared<BrowserHaptics>());
    services.SetEventLogWriter([](const std::string& line) { race_console_log(line.c_str()); });
}

} // namespace Engine

#endif
