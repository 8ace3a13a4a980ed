#pragma once
// The renderer of the headless run and the tests: no GPU, same libraries. A recording one asks for every frame and
// counts it with the same culling as a window; the headless run's asks for none, so nothing is built.

#include "engine/render/RenderDevice.h"

namespace Engine {

class NullRenderDevice final : public RenderDevice {
public:
    /// `records`: ask for frames and count them.
    explicit NullRenderDevice(bool records = true) : m_Records(records) {}
    /// Counts what the frame would draw (see LastStats()).
    void Draw(const RenderFrame& frame) override;
    /// An empty image: nothing was drawn.
    Image ReadPixels() const override { return {}; }
    uintptr_t UiTexture(TextureId) override { return 0; }
    bool IsNull() const override { return true; }
    bool WantsFrames() const override { return m_Records; }
    /// Number of frames drawn so far.
    int FrameCount() const { return m_FrameCount; }

private:
    int m_FrameCount = 0;
    bool m_Records;
};

} // namespace Engine
