#include "engine/platform/TemplatePlatform.h"

// Sections: opening · events · drawing · clock · storage
//
// Each stub says what the function must do and how a browser backend would do it. The loop calls them in this
// order every frame: Now() · PollEvents() · (the World steps and draws) · Present() · WaitUntil().

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/OverlayBackend.h"

namespace Engine {

// -- opening ---------------------------------------------------------------------------------------------------

bool TemplatePlatform::Open() {
    // Make the surface the game draws on and its GL context current: an OpenGL 3.3 core or OpenGL ES 3.0 context,
    // the renderer keeps to what both offer. Browser: size the page's canvas to m_Desc.width × m_Desc.height,
    // make a WebGL 2 context (emscripten_webgl_create_context with majorVersion = 2) and make it current.
    // When nothing can be had, log one line that names --headless (as SdlWindow does) and return false.
    Log::Error("No display could be opened (this platform is a template). Run with --headless to play without a "
               "window.");
    return false;
}

// -- events ----------------------------------------------------------------------------------------------------

glm::ivec2 TemplatePlatform::DrawableSize() const {
    // Pixels of the drawing buffer, not of the page layout. Browser: the canvas's width and height attributes
    // (CSS size times devicePixelRatio).
    return {m_Desc.width, m_Desc.height};
}

std::vector<InputEvent> TemplatePlatform::PollEvents() {
    // The events since the last call, oldest first, as InputEvent.h describes them: the first touch (or the left
    // mouse button) is the primary pointer, positions in drawable pixels from the bottom-left; keys by the input
    // layer's names; FOCUS_LOST when the page is hidden; RESIZE with the new drawable size; QUIT when the player
    // closes the game. Browser: queue them from emscripten_set_touch*/mouse*/key*/resize/visibilitychange
    // callbacks and hand the queue over here. Hand each one to ImGui as well once the overlay backend is set up.
    return {};
}

// -- drawing ---------------------------------------------------------------------------------------------------

bool TemplatePlatform::Draws() const {
    // True once Open() has given a surface that can be shown and read back.
    return false;
}

std::unique_ptr<RenderDevice> TemplatePlatform::CreateRenderDevice() {
    // The OpenGL device drawing into the context Open() made current (a WebGL 2 context runs the ES 3.0 path).
    return RenderDevice::CreateNull();
}

std::unique_ptr<OverlayBackend> TemplatePlatform::CreateOverlayBackend() {
    // ImGui's platform and renderer backends for this surface (see SdlOverlayBackend). Browser: ImGui's
    // Emscripten-friendly SDL2 or GLFW platform backend with its OpenGL 3 renderer backend ("#version 300 es").
    // nullptr leaves the game without labels and developer buttons.
    return nullptr;
}

void TemplatePlatform::Present() {
    // Show what was drawn this frame. Browser: nothing to swap (the canvas is shown when control goes back to the
    // page); see WaitUntil().
}

// -- clock -----------------------------------------------------------------------------------------------------

double TemplatePlatform::Now() const {
    // Seconds on a steady clock. Browser: emscripten_get_now() / 1000.
    return 0.0;
}

void TemplatePlatform::WaitUntil(double seconds) {
    // Wait until Now() reaches `seconds`. Browser: the loop is a plain loop, so build with ASYNCIFY and yield to
    // the page here with emscripten_sleep (at least 0 ms every frame, so that the canvas is shown and events come).
    (void)seconds;
}

bool TemplatePlatform::FixedFrameTime() const {
    // False for a platform with a real clock: the World steps by the measured frame time.
    return false;
}

// -- storage ---------------------------------------------------------------------------------------------------

std::filesystem::path TemplatePlatform::StorageFolder() const {
    // A folder that survives the game being closed. Browser: an IDBFS folder mounted at start (e.g. "/persistent"),
    // synced after each settings flush.
    return {};
}

} // namespace Engine
