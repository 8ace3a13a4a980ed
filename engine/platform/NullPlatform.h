#pragma once
// The platform of headless runs and tests: no window, no GL context, no events, the null render device and no
// overlay glue (the overlay pass still runs and records). Its clock stands still and the World steps by its fixed
// frame time, so a seeded run repeats exactly on any machine. Open() always succeeds.

#include "engine/platform/Platform.h"

#include <functional>

namespace Engine {

struct NullPlatformDesc {
    /// pixels, > 0: the screen size the game lays itself out for
    int width = 540;
    int height = 960;
    /// Where the player's data goes, asked only when a run names no folder; empty: no folder (settings are kept
    /// in memory). Headless runs on a desktop keep it where the windowed game does.
    std::function<std::filesystem::path()> storageFolder;
};

class NullPlatform : public Platform {
public:
    explicit NullPlatform(NullPlatformDesc desc = {}) : m_Desc(std::move(desc)) {}

    bool Open() override { return true; }
    glm::ivec2 DrawableSize() const override;
    std::vector<InputEvent> PollEvents() override { return {}; }
    bool Draws() const override { return false; }
    std::unique_ptr<RenderDevice> CreateRenderDevice() override;
    std::unique_ptr<OverlayBackend> CreateOverlayBackend() override;
    void Present() override {}
    double Now() const override { return 0.0; }
    void WaitUntil(double) override {}
    bool FixedFrameTime() const override { return true; }
    std::filesystem::path StorageFolder() const override;

private:
    NullPlatformDesc m_Desc;
};

} // namespace Engine
