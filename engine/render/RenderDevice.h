#pragma once
// The renderer behind a small interface: an OpenGL device for windowed runs and a null device for the headless
// run and the tests. Both own the mesh and texture libraries, so resources are named and measured the same way
// with or without a GPU.
//
// A frame: fill a RenderFrame, Draw() it, let the overlay draw its frame on top, then (optionally) ReadPixels()
// or SavePng(), then swap the window's buffers.

#include "engine/render/Image.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureLibrary.h"

#include <cstdint>
#include <filesystem>
#include <memory>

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
};

/// Options of the OpenGL device.
struct RenderDeviceDesc {
    /// multisampling of the scene, 1 (off) .. 8; clamped to what the GPU offers
    int msaaSamples = 4;
    /// pixels per side of the sun's shadow map, 256 .. 4096
    int shadowMapSize = 2048;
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

protected:
    RenderDevice() = default;

    MeshLibrary m_Meshes;
    TextureLibrary m_Textures;
    RenderStats m_Stats;
};

} // namespace Engine
