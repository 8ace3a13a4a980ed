#pragma once
// The OpenGL 3.3 / OpenGL ES 3.0 renderer.
//
// A frame, in order:
//   1. shadow pass   the casters' depth from the sun into the shadow map (orthographic, fitted to the frame's
//                    shadow sphere, snapped to texels)
//   2. scene pass    into a multisampled framebuffer: the sky gradient, opaque meshes nearest first, blob shadows,
//                    then blended meshes and sprites farthest first
//   3. resolve       the samples are averaged and the scene is blitted into the window's back buffer, where the
//                    overlay then draws

#include "engine/render/RenderDevice.h"
#include "engine/render/detail/GlMeshCache.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GlTextureCache.h"

#include "engine/render/Gl.h"

#include <memory>

namespace Engine::detail {

class FramePlan;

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
    void DrawLitMesh(const DrawItem& item, MeshId id, const CpuMesh& mesh);
    void DrawBlobs(const RenderFrame& frame, const FramePlan& plan);
    void DrawSprite(const RenderFrame& frame, const SpriteItem& sprite);
    void CheckErrors();

    std::unique_ptr<GlProgram> m_Lit, m_Shadow, m_Sky, m_Blob, m_Sprite;
    GlMeshCache m_MeshCache;
    GlTextureCache m_TextureCache;
    GLuint m_EmptyVao = 0; // for passes that make their corners from gl_VertexID

    int m_Samples = 1;
    glm::ivec2 m_SceneSize{0};
    GLuint m_SceneFramebuffer = 0, m_SceneColour = 0, m_SceneDepth = 0;
    // With multisampling the samples are resolved into a plain RGBA8 target first: a resolving blit needs the same
    // format on both sides, and the window's own format is not ours to choose.
    GLuint m_ResolveFramebuffer = 0, m_ResolveColour = 0;

    int m_ShadowSize = 2048;
    GLuint m_ShadowFramebuffer = 0, m_ShadowMap = 0;

    glm::ivec2 m_LastViewport{0};
    bool m_ReportedError = false;
};

} // namespace Engine::detail
