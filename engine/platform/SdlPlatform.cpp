#include "engine/platform/SdlPlatform.h"

#include "engine/platform/SdlOverlayBackend.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace Engine {

SdlPlatform::SdlPlatform(const PlatformDesc& desc) : m_Desc(desc) {}

SdlPlatform::~SdlPlatform() = default;

std::filesystem::path SdlPlatform::PreferenceFolder() {
    char* pref = SDL_GetPrefPath("Studio", "Race");
    if (!pref) return std::filesystem::path(".") / "data";
    std::filesystem::path folder(pref);
    SDL_free(pref);
    return folder;
}

bool SdlPlatform::Open() {
    // Without a runtime folder no Wayland compositor can be reached, and SDL's attempt only prints a stray line
    // before the one that matters; a driver chosen in the environment still wins over this hint.
    if (!std::getenv("XDG_RUNTIME_DIR")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // SdlWindow::Create says why when it fails, naming --headless.
    m_Window = SdlWindow::Create({.title = m_Desc.title,
                                  .width = std::max(m_Desc.width, 1),
                                  .height = std::max(m_Desc.height, 1),
                                  .vsync = m_Desc.vsync});
    return m_Window != nullptr;
}

glm::ivec2 SdlPlatform::DrawableSize() const { return m_Window->DrawableSize(); }

std::vector<InputEvent> SdlPlatform::PollEvents() { return m_Window->PollEvents(); }

std::unique_ptr<RenderDevice> SdlPlatform::CreateRenderDevice() { return RenderDevice::CreateOpenGl(); }

std::unique_ptr<OverlayBackend> SdlPlatform::CreateOverlayBackend() {
    return std::make_unique<SdlOverlayBackend>(*m_Window);
}

void SdlPlatform::Present() { m_Window->SwapBuffers(); }

double SdlPlatform::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SdlPlatform::WaitUntil(double seconds) {
    const double wait = seconds - Now();
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

} // namespace Engine
