#pragma once
// A skeleton for the next platform: every function of the interface, stubbed, with what it has to do. Copy both
// files to <Name>Platform.h/.cpp, fill the functions in, and pick the backend in Platform::Create (Platform.cpp).
// Nothing else in the engine changes: the loop (Application), the renderer and the overlay only see Platform.
//
// The notes inside are for a browser build (Emscripten, a WebGL 2 canvas), the next one planned. This skeleton is
// compiled with the engine so that it keeps matching the interface, but nothing creates it.

#include "engine/platform/Platform.h"

namespace Engine {

class TemplatePlatform : public Platform {
public:
    explicit TemplatePlatform(const PlatformDesc& desc) : m_Desc(desc) {}

    bool Open() override;
    glm::ivec2 DrawableSize() const override;
    std::vector<InputEvent> PollEvents() override;
    bool Draws() const override;
    std::unique_ptr<RenderDevice> CreateRenderDevice() override;
    std::unique_ptr<OverlayBackend> CreateOverlayBackend() override;
    void Present() override;
    double Now() const override;
    void WaitUntil(double seconds) override;
    bool FixedFrameTime() const override;
    std::filesystem::path StorageFolder() const override;

private:
    PlatformDesc m_Desc;
};

} // namespace Engine
