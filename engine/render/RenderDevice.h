#pragma once
// The renderer behind a small interface: an OpenGL device for windowed runs and a null device for the headless
// run and the tests. Both own the mesh and texture libraries, so resources are named and measured the same way
// with or without a GPU.
//
// A frame: fill a RenderFrame, Draw() it, let the overlay draw its frame on top, then (optionally) ReadPixels()
// or SavePng(), then swap the window's buffers.

#include "engine/render/Image.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureLibrary.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>

namespace Engine {

/// What the last Draw() did.
struct RenderStats {
    /// meshes drawn (opaque and blended)
    int itemsDrawn = 0;
    /// meshes outside the camera's view
    int itemsCulled = 0;
    /// meshes whose id was unset or stale (nothing drawn)
    int itemsMissing = 0;
    /// meshes drawn into the shadow map
    int shadowCasters = 0;
    int spritesDrawn = 0;
    int blobShadowsDrawn = 0;
    /// triangles of the drawn meshes (camera pass only)
    int64_t triangles = 0;
    /// draw calls of the frame, every pass (instanced batches count once)
    int drawCalls = 0;
    /// meshes drawn as a coarser stand-in (see MeshDetail), camera pass only
    int itemsSimplified = 0;
};

/// How finely the OpenGL device draws: what a frame's pixels cost.
struct RenderQuality {
    /// multisampling of the scene, 1 (off) .. 8; clamped to what the GPU offers
    int msaaSamples = 4;
    /// pixels per side of the sun's shadow map, 256 .. 4096
    int shadowMapSize = 2048;
    /// 1 .. 4: filtered shadow-map taps per side of a soft shadow's edge (4 × 4 is smoother, 2 × 2 a quarter of
    /// the cost, 1 a single tap: a penumbra of one shadow-map texel)
    int shadowTaps = 4;
    /// 0.5 .. 1: the scene's size against the window's; a smaller scene is stretched onto the window (smoothly),
    /// and the overlay still draws at the window's own size
    float renderScale = 1.f;
    /// a lit shader that does less per pixel for the same picture (no texture read on plain white meshes, the
    /// 2 × 2 taps written out, the highlight without pow); used only with 1 or 2 shadow taps
    bool cheapLighting = false;
    /// without multisampling: edges are smoothed as the scene is copied (and stretched) onto the window, a blur
    /// along the edges its brightness shows (FXAA-like) in the same pass; no effect with multisampling
    bool smoothEdges = false;
};

/// Options of the OpenGL device.
struct RenderDeviceDesc {
    /// multisampling of the scene, 1 (off) .. 8; clamped to what the GPU offers
    int msaaSamples = 4;
    /// pixels per side of the sun's shadow map, 256 .. 4096
    int shadowMapSize = 2048;
    /// filtered shadow-map taps per side, 1 .. 4 (see RenderQuality)
    int shadowTaps = 4;
    /// the scene's size against the window's, 0.5 .. 1 (see RenderQuality)
    float renderScale = 1.f;
    /// smooth the edges when copying the scene onto the window, with multisampling off (see RenderQuality)
    bool smoothEdges = false;
    /// Used instead of the above on a renderer that draws on the CPU (Mesa's llvmpipe, softpipe, SwiftShader:
    /// told by GL_RENDERER), where every sample and tap is paid for by the processor. The environment variable
    /// ENGINE_RENDER_QUALITY set to "full" or "low" picks one of the two on any renderer.
    /// Multisampling is off there (the driver rasterises and stores every sample); the edges are smoothed instead,
    /// and the shadows take one filtered tap.
    RenderQuality software{.msaaSamples = 1,
                           .shadowMapSize = 1024,
                           .shadowTaps = 1,
                           .renderScale = 0.75f,
                           .cheapLighting = true,
                           .smoothEdges = true};
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// An OpenGL device drawing into the current context's window (create the Window first). nullptr, with one
    /// logged error, when the context lacks what the renderer needs (shaders that do not compile, ...).
    static std::unique_ptr<RenderDevice> CreateOpenGl(const RenderDeviceDesc& desc = {});
    /// A device that draws nothing and asks for no frames (see WantsFrames): the headless run's. It keeps the
    /// libraries, so names resolve as with a GPU.
    static std::unique_ptr<RenderDevice> CreateNull();
    /// A null device that asks for every frame and counts what it would draw (LastStats), for tests and tools
    /// that look at what a window would show.
    static std::unique_ptr<RenderDevice> CreateRecording();

    /// The meshes this device draws (primitives always there).
    MeshLibrary& Meshes() { return m_Meshes; }
    const MeshLibrary& Meshes() const { return m_Meshes; }
    /// The textures this device draws with.
    TextureLibrary& Textures() { return m_Textures; }
    const TextureLibrary& Textures() const { return m_Textures; }
    /// The coarser stand-ins of meshes (see MeshDetail); the round primitives have theirs from the start.
    MeshDetail& Detail() { return m_Detail; }
    const MeshDetail& Detail() const { return m_Detail; }

    /// Draws the frame into the window's back buffer (camera.viewportSize pixels).
    virtual void Draw(const RenderFrame& frame) = 0;
    /// The window's back buffer as drawn so far this frame (scene, and overlay once it has ended its frame),
    /// rows top to bottom, opaque. Call before swapping buffers. The null device gives an empty image.
    virtual Image ReadPixels() const = 0;
    /// ReadPixels() written to a PNG file; false (with one logged error) when nothing could be written.
    bool SavePng(const std::filesystem::path& path) const;
    /// A handle the overlay can draw the texture with (uploading it now if needed); 0 for the null device.
    virtual uintptr_t UiTexture(TextureId texture) = 0;
    /// True for the null device.
    virtual bool IsNull() const = 0;
    /// False for a device that neither draws nor records: the renderer then builds no frame for it.
    virtual bool WantsFrames() const { return true; }
    /// What the last Draw() did.
    const RenderStats& LastStats() const { return m_Stats; }

    /// Screen radius in pixels below which the round primitives' stand-ins take over, finest first, with their
    /// segments around (the full mesh has c_FullRoundSegments): the outline moves by less than half a pixel.
    static constexpr std::array<std::pair<float, int>, 3> c_RoundDetail{{{45.f, 16}, {11.f, 8}, {3.f, 4}}};

protected:
    RenderDevice();

    MeshLibrary m_Meshes;
    TextureLibrary m_Textures;
    MeshDetail m_Detail;
    RenderStats m_Stats;
};

} // namespace Engine
