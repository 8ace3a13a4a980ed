#pragma once
// The desktop platform: an SdlWindow with its OpenGL context, the OpenGL render device, ImGui's SDL2 and OpenGL 3
// backends for the overlay, the steady clock, and SDL's per-user folder for the player's data.

#include "engine/platform/Platform.h"

#include <memory>

namespace Engine {

class SdlWindow;

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(const PlatformDesc& desc);
    ~SdlPlatform() override;

    /// SDL's per-user data folder for "Studio"/"Race" (made when missing), or `./data` when SDL has none.
    static std::filesystem::path PreferenceFolder();

    bool Open() override;
    glm::ivec2 DrawableSize() const override;
    std::vector<InputEvent> PollEvents() override;
    bool Draws() const override { return true; }
    std::unique_ptr<RenderDevice> CreateRenderDevice() override;
    std::unique_ptr<OverlayBackend> CreateOverlayBackend() override;
    void Present() override;
    double Now() const override;
    void WaitUntil(double seconds) override;
    bool FixedFrameTime() const override { return false; }
    std::filesystem::path StorageFolder() const override { return PreferenceFolder(); }

private:
    PlatformDesc m_Desc;
    std::unique_ptr<SdlWindow> m_Window;
};

} // namespace Engine
