#pragma once
// The renderer of the headless run and the tests: no GPU, same libraries, same culling and counting.

#include "engine/render/RenderDevice.h"

namespace Engine {

class NullRenderDevice final : public RenderDevice {
public:
    /// Counts what the frame would draw (see LastStats()).
    void Draw(const RenderFrame& frame) override;
    /// An empty image: nothing was drawn.
    Image ReadPixels() const override { return {}; }
    uintptr_t UiTexture(TextureId) override { return 0; }
    bool IsNull() const override { return true; }
    /// Number of frames drawn so far.
    int FrameCount() const { return m_FrameCount; }

private:
    int m_FrameCount = 0;
};

} // namespace Engine
