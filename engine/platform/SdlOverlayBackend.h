#pragma once
// The overlay's ImGui glue on the desktop: ImGui's SDL2 platform backend and OpenGL 3 renderer backend for one
// SdlWindow (its events reach ImGui through SdlWindow::PollEvents once this is set up).

#include "engine/ui/OverlayBackend.h"

namespace Engine {

class SdlWindow;

class SdlOverlayBackend : public OverlayBackend {
public:
    /// The window (and its GL context) must outlive this backend.
    explicit SdlOverlayBackend(SdlWindow& window) : m_Window(window) {}

    bool Init() override;
    void Shutdown() override;
    void NewFrame() override;
    void RenderDrawData() override;
    void ReloadFonts() override;
    glm::ivec2 DrawableSize() const override;

private:
    SdlWindow& m_Window;
    bool m_PlatformReady = false, m_RendererReady = false;
};

} // namespace Engine
