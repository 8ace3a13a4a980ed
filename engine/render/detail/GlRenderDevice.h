#pragma once
// The OpenGL 3.3 / OpenGL ES 3.0 renderer.
//
// A frame, in order:
//   1. shadow pass   the casters' depth from the sun into the shadow map (orthographic, fitted to the frame's
//                    shadow sphere, snapped to texels)
//   2. scene pass    into a multisampled framebuffer (RenderQuality::renderScale of the window's size): opaque
//                    meshes nearest first, the sky gradient behind them, blob shadows and see-through meshes on
//                    the ground, then the other see-through meshes and sprites farthest first
//   3. resolve       the samples are averaged and the scene is blitted (stretched when drawn smaller) into the
//                    window's back buffer, where the overlay then draws; with smoothEdges (no samples), a pass
//                    smooths the edges of the scene's texture into the resolve target instead

#include "engine/render/RenderDevice.h"
#include "engine/render/detail/GlMeshCache.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GlTextureCache.h"

#include "engine/render/Gl.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine::detail {

class FramePlan;
struct PlannedBlendRun;

/// True when GL_RENDERER names a renderer that draws on the CPU (Mesa's llvmpipe or softpipe, SwiftShader, ...).
bool IsSoftwareRenderer(std::string_view renderer);
/// The quality a device draws with: the desc's own, or on a software renderer its software one (each setting no
/// finer than the desc's own); the environment variable ENGINE_RENDER_QUALITY ("full" or "low") overrides the choice.
RenderQuality PickQuality(const RenderDeviceDesc& desc, std::string_view renderer);

/// One mesh instance as the lit and shadow shaders read it (attribute locations 3 .. 12, one step per instance).
struct GlInstance {
    Mat4 world{1.f};
    /// the normal matrix's columns (xyz)
    std::array<Vec4, 3> normal{};
    /// sRGB, alpha
    Vec4 colour{1.f};
    /// texture scale (xy), offset (zw)
    Vec4 uvTransform{1.f, 1.f, 0.f, 0.f};
    /// unlit, receives shadows (0 or 1)
    Vec4 flags{0.f};
};

/// One sprite as its shader reads it (attribute locations 0 .. 5, one step per instance).
struct GlSprite {
    /// world position of the pivot (xyz)
    Vec4 position{0.f};
    /// the quad's right and up edges in the world, scaled by its width and height (xyz)
    Vec4 right{0.f}, up{0.f};
    /// 0..1 across the quad (xy)
    Vec4 pivot{0.f};
    /// u0, v0, u1, v1 (v up)
    Vec4 uvRect{0.f};
    /// sRGB, alpha
    Vec4 colour{1.f};
};

/// One blob shadow as its shader reads it (attribute locations 0 and 1, one step per instance).
struct GlBlob {
    /// centre (xyz), radius (w), metres
    Vec4 blob{0.f};
    /// 0..1
    float opacity = 0.f;
};

class GlRenderDevice final : public RenderDevice {
public:
    /// Needs a current OpenGL 3.3 or OpenGL ES 3.0 context; nullptr with one logged error otherwise.
    static std::unique_ptr<GlRenderDevice> Create(const RenderDeviceDesc& desc);
    ~GlRenderDevice() override;

    void Draw(const RenderFrame& frame) override;
    Image ReadPixels() const override;
    uintptr_t UiTexture(TextureId texture) override;
    bool IsNull() const override { return false; }

private:
    GlRenderDevice() = default;
    bool Init(const RenderDeviceDesc& desc);
    void EnsureSceneTarget(glm::ivec2 size);
    void FreeSceneTarget();
    void DrawShadowPass(const FramePlan& plan);
    void DrawSky(const RenderFrame& frame);
    void SetLitFrameUniforms(const RenderFrame& frame, const FramePlan& plan);
    /// Fills the instance buffer for the frame: casters, opaque batches, then one per see-through mesh (those on the
    /// ground last).
    void UploadInstances(const FramePlan& plan);
    /// Points the bound mesh's instance attributes at instance `first` of the buffer.
    void BindInstances(size_t first);
    /// Draws `count` instances of a mesh from instance `first` on.
    void DrawInstanced(MeshId id, const CpuMesh& mesh, bool mirrored, size_t first, size_t count);
    /// With a queue bound: waits for the renderer to finish what it holds when `triangles` more would pass it.
    void WaitIfQueueFull(int64_t triangles);
    /// Binds a lit mesh's texture (white when it has none) and tells the cheap lit shader whether it is plain white.
    void BindLitTexture(TextureId id);
    void DrawBlobs(const RenderFrame& frame, const FramePlan& plan);
    /// Draws the sprites of one stretch of the blended list (BlendRuns) with one call.
    void DrawSprites(const RenderFrame& frame, const FramePlan& plan, const PlannedBlendRun& run);
    /// Resolves the samples (if any) and copies the scene (`viewport` pixels) into the window's back buffer.
    void Blit(glm::ivec2 viewport, glm::ivec2 window);
    /// Draws the scene's texture into the resolve target with its edges smoothed (smoothEdges).
    void SmoothEdges(glm::ivec2 viewport);
    void CheckErrors();

    std::unique_ptr<GlProgram> m_Lit, m_Shadow, m_Sky, m_Blob, m_Sprite, m_Smooth;
    GlMeshCache m_MeshCache;
    GlTextureCache m_TextureCache;
    GLuint m_EmptyVao = 0; // for passes that make their corners from gl_VertexID
    GLuint m_InstanceBuffer = 0;
    GLuint m_BlobVao = 0, m_BlobBuffer = 0;
    GLuint m_SpriteVao = 0, m_SpriteBuffer = 0;
    std::vector<GlSprite> m_SpriteInstances;
    std::vector<GlInstance> m_Instances; // this frame's, uploaded at once
    std::vector<size_t> m_CasterStarts, m_OpaqueStarts, m_BlendedStarts, m_OnGroundStarts; // first instance of each
                                                                                           // batch / item
    std::vector<GlBlob> m_BlobInstances;

    int m_Samples = 1;
    glm::ivec2 m_SceneSize{0};
    GLuint m_SceneFramebuffer = 0, m_SceneColour = 0, m_SceneDepth = 0;
    // With smoothEdges the scene's colour is a texture (m_SceneTexture) rather than a renderbuffer (m_SceneColour),
    // and the smoothing pass draws it into the resolve target.
    GLuint m_SceneTexture = 0;
    // With multisampling the samples are resolved into a plain RGBA8 target first: a resolving blit needs the same
    // format on both sides, and the window's own format is not ours to choose.
    GLuint m_ResolveFramebuffer = 0, m_ResolveColour = 0;

    int m_ShadowSize = 2048;
    int m_ShadowTaps = 4;
    bool m_CheapLighting = false; // the lit shader compiled with c_CheapLighting
    bool m_SmoothEdges = false;   // no multisampling: a pass smooths the edges
    float m_RenderScale = 1.f;
    GLuint m_ShadowFramebuffer = 0, m_ShadowMap = 0;

    // Triangles handed to the renderer since it was last waited for, and how many it may hold (0: no bound).
    int64_t m_QueuedTriangles = 0;
    int64_t m_QueuedTriangleBound = 0;

    glm::ivec2 m_LastViewport{0};
    bool m_ReportedError = false;
};

} // namespace Engine::detail
