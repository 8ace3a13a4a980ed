/*
 * Draws a RenderFrame into an offscreen scene target and copies the result into the window's back
 * buffer. Init picks the quality and builds the programs and the shadow map; Draw then turns the
 * frame into a FramePlan, uploads the mesh instances and runs shadows, opaque meshes, sky and
 * see-through items in that order. The passes share GL's global state, so DrawSky and DrawBlobs
 * put back the lit program and culling for what follows them. UploadInstances must run before
 * DrawInstanced, because the start arrays it fills say where each batch lies in the shared
 * instance buffer.
 */
#include "engine/render/detail/GlRenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/ViewMath.h"
#include "engine/render/detail/FramePlan.h"
#include "engine/render/detail/GlShaderSources.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Engine::detail {
namespace {

// The two samplers need units of their own: GL rejects a draw in which samplers of different types
// point at the same unit.
constexpr GLint c_TextureUnit = 0;
constexpr GLint c_ShadowUnit = 1;
// Triangles a software renderer may hold queued before the device waits for it (see Init).
constexpr int64_t c_SoftwareQueuedTriangles = 64 * 1024;

// Approximates sRGB decoding with a 2.2 power: 0.5 becomes about 0.22. Negative channels are
// raised to 0 first, since pow is undefined for them.
Vec3 ToLinear(const Vec3& srgb) { return glm::pow(glm::max(srgb, Vec3(0.f)), Vec3(2.2f)); }

// A zero vector has no direction and normalising it would divide by zero, so the fallback is
// returned as it stands.
Vec3 Normalised(const Vec3& v, const Vec3& fallback) { return glm::dot(v, v) > 0.f ? glm::normalize(v) : fallback; }

// glClearDepthf is core only from OpenGL 4.1 (and in ES); a plain 3.3 driver has glClearDepth.
void ClearDepthToFar() {
    if (GlIsDesktop())
        glClearDepth(1.0);
    else
        glClearDepthf(1.f);
}

} // namespace

// Looks for known names anywhere in the lower-cased renderer string, so "Google SwiftShader"
// matches "swiftshader". New names in the list must be in lower case.
bool IsSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

RenderQuality PickQuality(const RenderDeviceDesc& desc, std::string_view renderer) {
    const RenderQuality full{.msaaSamples = desc.msaaSamples,
                             .shadowMapSize = desc.shadowMapSize,
                             .shadowTaps = desc.shadowTaps,
                             .renderScale = desc.renderScale,
                             .smoothEdges = desc.smoothEdges};
    // The variable overrides the detection, but only with exactly "full" or "low". Unset or
    // anything else leaves the choice to the renderer's name.
    const char* chosen = std::getenv("ENGINE_RENDER_QUALITY");
    const std::string_view choice = chosen ? chosen : "";
    // The software settings never ask for more than the device's own (a browser's build already asks for little).
    const RenderQuality low{std::min(full.msaaSamples, desc.software.msaaSamples),
                            std::min(full.shadowMapSize, desc.software.shadowMapSize),
                            std::min(full.shadowTaps, desc.software.shadowTaps),
                            std::min(full.renderScale, desc.software.renderScale),
                            desc.software.cheapLighting,
                            full.smoothEdges || desc.software.smoothEdges};
    if (choice == "full") return full;
    if (choice == "low") return low;
    return IsSoftwareRenderer(renderer) ? low : full;
}

std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(const RenderDeviceDesc& desc) {
    // If Init fails halfway, the unique_ptr destroys the device, and the destructor's checks for 0
    // free just what was made.
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice());
    if (!device->Init(desc)) return nullptr;
    return device;
}

bool GlRenderDevice::Init(const RenderDeviceDesc& desc) {
    if (!SDL_GL_GetCurrentContext()) {
        Log::Error("RenderDevice: no OpenGL context is current (open the Window first)");
        return false;
    }
    const int version = GlVersion();
    const bool desktop = GlIsDesktop();
    // The version is ten times the major number plus the minor, so 3.3 is 33. Desktop needs 33, ES
    // needs 30.
    if (version < (desktop ? 33 : 30)) {
        Log::Error("RenderDevice: OpenGL {} 3.{} or newer is needed, this context has {}.{}", desktop ? "" : "ES",
                   desktop ? 3 : 0, version / 10, version % 10);
        return false;
    }
    using namespace ShaderSources;
    m_Shadow = GlProgram::Create("shadow", c_ShadowVertex, c_ShadowFragment);
    m_Sky = GlProgram::Create("sky", c_SkyVertex, c_SkyFragment);
    m_Blob = GlProgram::Create("blob shadow", c_BlobVertex, c_BlobFragment);
    m_Sprite = GlProgram::Create("sprite", c_SpriteVertex, c_SpriteFragment);
    if (!m_Shadow || !m_Sky || !m_Blob || !m_Sprite) return false;

    // Core profiles refuse to draw without a vertex array, so passes that feed no attributes bind
    // this empty one.
    glGenVertexArrays(1, &m_EmptyVao);
    glGenBuffers(1, &m_InstanceBuffer);
    glGenBuffers(1, &m_BlobBuffer);
    glGenVertexArrays(1, &m_BlobVao);
    glBindVertexArray(m_BlobVao);
    // The attribute pointers remember this buffer, so DrawBlobs can refill it each frame without
    // setting them again.
    glBindBuffer(GL_ARRAY_BUFFER, m_BlobBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(GlBlob), reinterpret_cast<void*>(offsetof(GlBlob, blob)));
    // A divisor of 1 advances the attribute once per instance, so the six vertices of a blob share
    // one GlBlob.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(GlBlob), reinterpret_cast<void*>(offsetof(GlBlob, opacity)));
    glVertexAttribDivisor(1, 1);
    glGenBuffers(1, &m_SpriteBuffer);
    glGenVertexArrays(1, &m_SpriteVao);
    glBindVertexArray(m_SpriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_SpriteBuffer);
    // Only the enable flags and divisors are set here; DrawSprites sets the pointers after filling
    // the buffer. Counting in Vec4s means GlSprite must hold nothing but Vec4s.
    for (GLuint k = 0; k < sizeof(GlSprite) / sizeof(Vec4); ++k) {
        glEnableVertexAttribArray(k);
        glVertexAttribDivisor(k, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, which is passed on as an empty name and so does not count as
    // software.
    const RenderQuality quality = PickQuality(desc, rendererName ? rendererName : "");
    GLint maxSamples = 1, maxTexture = 2048;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // At most 8 samples or the driver's limit, whichever is less: asking for 16 where the driver
    // allows 4 gives 4. The inner max keeps the upper bound at 1 or more, as std::clamp needs the
    // bounds in order.
    m_Samples = std::clamp(quality.msaaSamples, 1, std::max(1, std::min(maxSamples, 8)));
    // The size must fit the driver's texture limit: 8192 asked for on a driver that allows 2048
    // gives 2048.
    m_ShadowSize = std::clamp(quality.shadowMapSize, 256, std::min(4096, int(maxTexture)));
    m_ShadowTaps = std::clamp(quality.shadowTaps, 1, 4);
    m_RenderScale = std::clamp(quality.renderScale, 0.5f, 1.f);
    // The cheap variant is used only with one or two taps; with three or four the full lighting
    // stays, whatever the quality asks for.
    m_CheapLighting = quality.cheapLighting && m_ShadowTaps <= 2;
    // Smoothing stands in for multisampling and is dropped when there are samples.
    // EnsureSceneTarget relies on this: its smoothing texture has one sample, and the depth buffer
    // beside it must have the same count.
    m_SmoothEdges = quality.smoothEdges && m_Samples == 1;
    if (m_SmoothEdges) {
        m_Smooth = GlProgram::Create("edge smoothing", c_SmoothVertex, c_SmoothFragment);
        if (!m_Smooth) return false;
    }
    // The lit program is built after the quality is settled, because the variants are chosen by
    // text put in front of the source. Compile still places the version line ahead of them.
    std::string litFragment = c_LitFragment;
    if (m_CheapLighting) litFragment = c_CheapLighting + litFragment;
    if (m_ShadowTaps == 1) litFragment = c_OneShadowTap + litFragment;
    m_Lit = GlProgram::Create("lit", c_LitVertex, litFragment);
    if (!m_Lit) return false;

    glGenTextures(1, &m_ShadowMap);
    glBindTexture(GL_TEXTURE_2D, m_ShadowMap);
    // 16 bits of depth are ample over the few tens of metres the map covers, and take half the memory of 24
    // (which drivers keep in 32): 8 MB instead of 16 at 2 048².
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, m_ShadowSize, m_ShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Filtered depth comparison: each tap already blends four texels, the shader adds more taps on top.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Clamping keeps lookups just past the border from wrapping round to the opposite side of the
    // map.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With the comparison on, a lookup returns how far the reference depth passes the test instead
    // of the stored depth. LEQUAL passes where the reference is no farther than the nearest
    // caster, that is, where the light reaches.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &m_ShadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_ShadowMap, 0);
    // The framebuffer has depth only. Without turning off the colour outputs, desktop GL 3.3 would
    // call it incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderDevice: the shadow map framebuffer is incomplete (status 0x{:x})", status);
        return false;
    }

    // Mesa's software renderer keeps every triangle of the frame queued, with its set-up data, until its threads
    // have filled the tiles: a crowded frame's queue grows by hundreds of megabytes. Waiting for it now and then
    // keeps it to a fixed size, and costs little there (the drawing threads stay busy).
    const std::string_view renderer = rendererName ? rendererName : "?";
    if (renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos)
        m_QueuedTriangleBound = c_SoftwareQueuedTriangles;
    Log::Info("RenderDevice: {} on {}, {}× multisampling{}, {} px shadow map, {}×{} shadow taps, scene at {:.0f} %",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), renderer, m_Samples,
              m_SmoothEdges ? " (edges smoothed)" : "", m_ShadowSize, m_ShadowTaps, m_ShadowTaps,
              m_RenderScale * 100.f);
    return true;
}

GlRenderDevice::~GlRenderDevice() {
    // The programs and the mesh cache free their own objects after this body, so the context must
    // stay current until the whole device is gone.
    FreeSceneTarget();
    if (m_ShadowFramebuffer) glDeleteFramebuffers(1, &m_ShadowFramebuffer);
    if (m_ShadowMap) glDeleteTextures(1, &m_ShadowMap);
    if (m_EmptyVao) glDeleteVertexArrays(1, &m_EmptyVao);
    if (m_BlobVao) glDeleteVertexArrays(1, &m_BlobVao);
    if (m_InstanceBuffer) glDeleteBuffers(1, &m_InstanceBuffer);
    if (m_BlobBuffer) glDeleteBuffers(1, &m_BlobBuffer);
    if (m_SpriteVao) glDeleteVertexArrays(1, &m_SpriteVao);
    if (m_SpriteBuffer) glDeleteBuffers(1, &m_SpriteBuffer);
}

void GlRenderDevice::FreeSceneTarget() {
    if (m_SceneFramebuffer) glDeleteFramebuffers(1, &m_SceneFramebuffer);
    if (m_SceneColour) glDeleteRenderbuffers(1, &m_SceneColour);
    if (m_SceneTexture) glDeleteTextures(1, &m_SceneTexture);
    if (m_SceneDepth) glDeleteRenderbuffers(1, &m_SceneDepth);
    if (m_ResolveFramebuffer) glDeleteFramebuffers(1, &m_ResolveFramebuffer);
    if (m_ResolveColour) glDeleteRenderbuffers(1, &m_ResolveColour);
    // Zeroed names let this run again harmlessly, and EnsureSceneTarget tells from them which kind
    // of colour target it has just made.
    m_SceneFramebuffer = m_SceneColour = m_SceneTexture = m_SceneDepth = m_ResolveFramebuffer = m_ResolveColour = 0;
    m_SceneSize = glm::ivec2(0);
}

void GlRenderDevice::EnsureSceneTarget(glm::ivec2 size) {
    // An incomplete target also keeps its size and name, so it is not rebuilt, nor the error
    // logged again, until the size changes.
    if (size == m_SceneSize && m_SceneFramebuffer) return;
    FreeSceneTarget();
    m_SceneSize = size;
    // Colour and depth go through the same helper because a framebuffer whose attachments differ
    // in sample count is incomplete.
    auto storage = [this, size](GLenum format) {
        if (m_Samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_Samples, format, size.x, size.y);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    };
    if (m_SmoothEdges) {
        // Read by the smoothing pass, which draws the picture into the resolve target.
        glGenTextures(1, &m_SceneTexture);
        glBindTexture(GL_TEXTURE_2D, m_SceneTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glGenRenderbuffers(1, &m_SceneColour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_SceneColour);
        storage(GL_RGBA8);
    }
    glGenRenderbuffers(1, &m_SceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_SceneDepth);
    storage(GL_DEPTH_COMPONENT24);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &m_SceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFramebuffer);
    // FreeSceneTarget zeroed both names, so exactly one of the texture and the renderbuffer has
    // been made at this point.
    if (m_SceneTexture)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_SceneTexture, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_SceneColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_SceneDepth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Multisampled pictures need a plain target in between, since GL cannot resolve samples and
    // stretch in one blit. Smoothing needs one because a pass cannot write the texture it reads. A
    // plain scene without either goes straight to the window.
    if (status == GL_FRAMEBUFFER_COMPLETE && (m_Samples > 1 || m_SceneTexture)) {
        glGenRenderbuffers(1, &m_ResolveColour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_ResolveColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &m_ResolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ResolveColour);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("RenderDevice: the {}×{} scene framebuffer is incomplete (status 0x{:x})", size.x, size.y, status);
}

void GlRenderDevice::Draw(const RenderFrame& frame) {
    const FramePlan plan(frame, m_Meshes, m_ShadowSize, &m_Detail);
    m_Stats = plan.Stats();
    // Dropped before anything is drawn, so that entries of deleted meshes do not hold GPU memory
    // through the frame.
    m_MeshCache.DropStale(m_Meshes);
    m_TextureCache.DropStale(m_Textures);

    // A viewport of 0, as a minimised window may report, becomes 1 pixel, since a framebuffer with
    // an empty attachment is incomplete.
    const glm::ivec2 window = glm::max(frame.camera.viewportSize, glm::ivec2(1));
    // The scene may be drawn smaller than the window and stretched onto it (see RenderQuality::renderScale).
    const glm::ivec2 viewport = glm::max(glm::ivec2(glm::round(Vec2(window) * m_RenderScale)), glm::ivec2(1));
    // A 1280×720 window at a scale of 0.75 gets a 960×540 target. It is made again when that size
    // changes.
    EnsureSceneTarget(viewport);
    // This is the window's size, not the scene's, because ReadPixels reads the back buffer after
    // the stretch.
    m_LastViewport = window;

    // Other code may have changed the global state since the last frame. The scissor and the write
    // masks matter at once: they would limit the clears below as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // our winding rule, see CpuMesh.h

    // One upload serves every mesh pass, so it comes before the shadow pass, the first to draw
    // from it.
    UploadInstances(plan);
    if (plan.ShadowsOn()) DrawShadowPass(plan);

    glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFramebuffer);
    glViewport(0, 0, viewport.x, viewport.y);
    const Vec4 clear = frame.camera.clearColour;
    // Alpha starts at 1, and the blending further down keeps it there.
    glClearColor(clear.r, clear.g, clear.b, 1.f);
    ClearDepthToFar();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    // LEQUAL rather than LESS, so that geometry at exactly the cleared far depth can still pass.
    glDepthFunc(GL_LEQUAL);
    m_Lit->Use();
    SetLitFrameUniforms(frame, plan);
    // m_OpaqueStarts runs parallel to the plan's opaque batches, so the same index serves both.
    for (size_t i = 0; i < plan.OpaqueBatches().size(); ++i) {
        const PlannedBatch& batch = plan.OpaqueBatches()[i];
        BindLitTexture(batch.texture);
        DrawInstanced(batch.meshId, *batch.mesh, batch.mirrored, m_OpaqueStarts[i], batch.items.size());
    }
    // The sky after the opaque meshes, at the far plane behind them: only the pixels they leave are shaded.
    if (frame.environment.skyGradient) DrawSky(frame);

    // Everything from here on is see-through: it tests depth but leaves it alone, and keeps the alpha at 1.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour is mixed by source alpha: at 0.25 the result is a quarter source and three quarters
    // background. The second pair of factors ignores the source's alpha and keeps the target's.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    if (!plan.Blobs().empty()) DrawBlobs(frame, plan);
    // A run is drawn with the mesh and texture of its first item, so the items in a run must share
    // both.
    for (const PlannedBlendRun& run : plan.OnGroundRuns()) {
        const PlannedBlend& blend = plan.OnGround()[run.first];
        BindLitTexture(blend.item->texture);
        DrawInstanced(blend.meshId, *blend.mesh, run.mirrored, m_OnGroundStarts[run.first], run.count);
    }

    // Remembers whether the lit program and culling are in force, so that state changes only
    // between mesh and sprite runs. It starts as true because DrawBlobs puts both back. The runs
    // must keep the plan's order, since the result of blending depends on it.
    bool litBound = true;
    for (const PlannedBlendRun& run : plan.BlendRuns()) {
        const size_t i = run.first;
        const PlannedBlend& blend = plan.Blended()[i];
        if (!run.sprites) {
            if (!litBound) {
                m_Lit->Use();
                glEnable(GL_CULL_FACE);
                litBound = true;
            }
            BindLitTexture(blend.item->texture);
            DrawInstanced(blend.meshId, *blend.mesh, run.mirrored, m_BlendedStarts[i], run.count);
        } else {
            if (litBound) {
                m_Sprite->Use();
                glDisable(GL_CULL_FACE);
                litBound = false;
            }
            DrawSprites(frame, plan, run);
        }
    }

    // Resolve the samples or smooth the edges, then copy the picture into the window's back buffer, where the
    // overlay draws next.
    if (m_SceneTexture) SmoothEdges(viewport);
    Blit(viewport, window);
    // Leaves the window's framebuffer bound and GL close to its defaults for whatever draws next:
    // no blending, depth test or culling, depth writes on, and counter-clockwise fronts again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);
    CheckErrors();
}

// Takes the picture from the resolve target if it was smoothed, resolves the samples into that
// target first if there are several, and otherwise reads the scene itself.
void GlRenderDevice::Blit(glm::ivec2 viewport, glm::ivec2 window) {
    GLuint picture = m_SceneFramebuffer;
    if (m_SceneTexture) {
        picture = m_ResolveFramebuffer; // already smoothed into it
    } else if (m_ResolveFramebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_SceneFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFramebuffer);
        // A multisample resolve needs source and destination rectangles of the same size, so it
        // happens at scene size.
        glBlitFramebuffer(0, 0, viewport.x, viewport.y, 0, 0, viewport.x, viewport.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        picture = m_ResolveFramebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes are copied pixel for pixel; a 960×540 scene is stretched to a 1280×720 window
    // with linear filtering.
    glBlitFramebuffer(0, 0, viewport.x, viewport.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT,
                      viewport == window ? GL_NEAREST : GL_LINEAR);
}

// Draws the scene texture through the smoothing program into the resolve target. It leaves depth
// test, blending, culling and depth writes off, so it has to come after the last scene pass; Draw
// turns depth writes on again afterwards.
void GlRenderDevice::SmoothEdges(glm::ivec2 viewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFramebuffer);
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    m_Smooth->Use();
    m_Smooth->Set("uScene", c_TextureUnit);
    // The step from one texel to the next in texture coordinates: 1/800 by 1/600 for an 800×600
    // scene.
    m_Smooth->Set("uTexel", Vec2(1.f) / Vec2(viewport));
    glActiveTexture(GL_TEXTURE0 + c_TextureUnit);
    glBindTexture(GL_TEXTURE_2D, m_SceneTexture);
    glBindVertexArray(m_EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Unbound so that no later draw can sample the texture while it is the scene's colour target.
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Draws the casters into the depth map as the light sees them. It leaves its own framebuffer and
// viewport bound, so Draw must set the scene's afterwards.
void GlRenderDevice::DrawShadowPass(const FramePlan& plan) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFramebuffer);
    glViewport(0, 0, m_ShadowSize, m_ShadowSize);
    ClearDepthToFar();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves through rounding.
    glPolygonOffset(1.5f, 2.f);
    m_Shadow->Use();
    m_Shadow->Set("uLightViewProjection", plan.LightViewProjection());
    for (size_t i = 0; i < plan.CasterBatches().size(); ++i) {
        const PlannedBatch& batch = plan.CasterBatches()[i];
        DrawInstanced(batch.meshId, *batch.mesh, batch.mirrored, m_CasterStarts[i], batch.items.size());
    }
    // DrawInstanced leaves the winding of the last batch behind, which may have been mirrored.
    glFrontFace(GL_CW);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderDevice::DrawSky(const RenderFrame& frame) {
    glDepthFunc(GL_LEQUAL);
    // The sky must not write depth, or see-through items would be tested against it instead of the
    // opaque scene.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    m_Sky->Use();
    // Undoes the projection and the view, so that positions on screen can be turned back into
    // world directions.
    m_Sky->Set("uInverseViewProjection", glm::inverse(frame.camera.projection * frame.camera.view));
    m_Sky->Set("uHorizon", Vec3(frame.camera.clearColour));
    m_Sky->Set("uTop", frame.environment.skyTopColour);
    // The sun's direction is the way its light travels, so it is negated to point at the sun. A
    // zero direction falls back to straight down, which puts the sun overhead at (0, 1, 0).
    m_Sky->Set("uToSun", -Normalised(frame.sun.direction, Vec3(0.f, -1.f, 0.f)));
    // Brightness is capped for the sky alone: an intensity of 4 counts as 1.5 here and as 4 on lit
    // meshes.
    m_Sky->Set("uSunColour", frame.sun.colour * std::min(frame.sun.intensity, 1.5f));
    glBindVertexArray(m_EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // The see-through meshes that follow set uniforms on m_Lit, which must then be the program in
    // use.
    m_Lit->Use();
}

// Sets what stays the same for the whole frame. The lit program must already be in use.
void GlRenderDevice::SetLitFrameUniforms(const RenderFrame& frame, const FramePlan& plan) {
    const RenderEnvironment& env = frame.environment;
    m_Lit->Set("uViewProjection", frame.camera.projection * frame.camera.view);
    m_Lit->Set("uToSun", -Normalised(frame.sun.direction, Vec3(0.f, -1.f, 0.f)));
    m_Lit->Set("uSunColour", ToLinear(frame.sun.colour) * std::max(frame.sun.intensity, 0.f));
    m_Lit->Set("uAmbientSky", ToLinear(env.ambientColour));
    m_Lit->Set("uAmbientGround", ToLinear(env.groundAmbientColour));
    m_Lit->Set("uCameraPosition", CameraPosition(frame.camera.view));
    m_Lit->Set("uFogColour", ToLinear(Vec3(frame.camera.clearColour)));
    const bool fog = env.fogEnd > env.fogStart;
    // Passes the start and one over the length: fog from 20 to 100 gives (20, 0.0125), so a
    // distance of 60 works out as 40 × 0.0125 = 0.5. An end at or before the start turns fog off
    // with zeros and avoids dividing by zero.
    m_Lit->Set("uFog", fog ? Vec2(env.fogStart, 1.f / (env.fogEnd - env.fogStart)) : Vec2(0.f));
    m_Lit->Set("uTexture", c_TextureUnit);
    m_Lit->Set("uShadowMap", c_ShadowUnit);
    m_Lit->Set("uShadowsOn", plan.ShadowsOn() ? 1 : 0);
    m_Lit->Set("uLightViewProjection", plan.LightViewProjection());
    const ShadowSettings& shadows = frame.shadows;
    m_Lit->Set("uShadowTaps", m_ShadowTaps);
    // Holds the width of one shadow texel in texture coordinates (1/2048 for a 2048 map), the
    // softness, the strength held to 0..1, and one and a half times the plan's texel size.
    m_Lit->Set("uShadowParams", Vec4(1.f / float(m_ShadowSize), std::max(shadows.softness, 0.f),
                                     std::clamp(shadows.strength, 0.f, 1.f), plan.ShadowTexelSize() * 1.5f));
    glActiveTexture(GL_TEXTURE0 + c_ShadowUnit);
    glBindTexture(GL_TEXTURE_2D, m_ShadowMap);
    // Goes back to the picture unit, because BindLitTexture and DrawSprites bind to whichever unit
    // is active.
    glActiveTexture(GL_TEXTURE0 + c_TextureUnit);
}

void GlRenderDevice::BindLitTexture(TextureId id) {
    glBindTexture(GL_TEXTURE_2D, m_TextureCache.Get(id, m_Textures));
    // Only the cheap variant is told whether there is a picture to read. A missing or empty
    // texture counts as plain white. The uniform goes to m_Lit, so that program must be in use.
    if (!m_CheapLighting) return;
    const CpuTexture* texture = m_Textures.Get(id);
    const bool plainWhite = !texture || texture->image.Empty() || id == m_Textures.White();
    m_Lit->Set("uTextured", plainWhite ? 0 : 1);
}

namespace {

GlInstance Instance(const DrawItem& item) {
    GlInstance instance;
    instance.world = item.world;
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling:
    // with a scale of (2, 1, 1) a normal's x is halved, not doubled.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.world)));
    // Each column is padded to a Vec4 because BindInstances feeds the struct as a row of Vec4
    // attributes.
    for (int c = 0; c < 3; ++c)
        instance.normal[size_t(c)] = Vec4(normal[c], 0.f);
    instance.colour = item.colour;
    instance.uvTransform = Vec4(item.textureScale, item.textureOffset);
    instance.flags = Vec4(item.unlit ? 1.f : 0.f, item.receiveShadow ? 1.f : 0.f, 0.f, 0.f);
    return instance;
}

} // namespace

// Lines up the instances of all mesh passes in one array and records where each batch or item
// begins. With caster batches of 3 and 2 items, the caster starts are 0 and 3 and the first opaque
// batch starts at 5. An item that is both caster and opaque is stored twice, which keeps each
// batch contiguous.
void GlRenderDevice::UploadInstances(const FramePlan& plan) {
    m_Instances.clear();
    auto addBatches = [this](const std::vector<PlannedBatch>& batches, std::vector<size_t>& starts) {
        starts.clear();
        for (const PlannedBatch& batch : batches) {
            starts.push_back(m_Instances.size());
            for (const DrawItem* item : batch.items)
                m_Instances.push_back(Instance(*item));
        }
    };
    addBatches(plan.CasterBatches(), m_CasterStarts);
    addBatches(plan.OpaqueBatches(), m_OpaqueStarts);
    auto addBlended = [this](const std::vector<PlannedBlend>& blended, std::vector<size_t>& starts) {
        starts.clear();
        for (const PlannedBlend& blend : blended) {
            starts.push_back(m_Instances.size());
            // Sprites have no item and add no instance, but their start is still recorded so that
            // the indices match the plan's. Mesh, sprite, mesh gives the starts 0, 1, 1.
            if (blend.item) m_Instances.push_back(Instance(*blend.item));
        }
    };
    addBlended(plan.Blended(), m_BlendedStarts);
    addBlended(plan.OnGround(), m_OnGroundStarts);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    // A fresh store each frame: the driver need not wait for last frame's draws to finish with the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_Instances.size() * sizeof(GlInstance)), m_Instances.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Points the instance attributes at the given instance. GL 3.3 and ES 3.0 have no base instance
// for draws, so the offset goes into the pointers instead. They are stored in the vertex array
// that is bound, so the mesh's must be bound first.
void GlRenderDevice::BindInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    // Locations 0 to 2 belong to the mesh's position, normal and uv, set up in GlMeshCache::Get.
    constexpr GLuint c_FirstLocation = 3, c_Vec4s = sizeof(GlInstance) / sizeof(Vec4);
    for (GLuint k = 0; k < c_Vec4s; ++k) {
        const GLuint location = c_FirstLocation + k;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                              reinterpret_cast<void*>(first * sizeof(GlInstance) + k * sizeof(Vec4)));
        glVertexAttribDivisor(location, 1);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlRenderDevice::DrawInstanced(MeshId id, const CpuMesh& cpuMesh, bool mirrored, size_t first, size_t count) {
    // Get may upload the mesh and leaves no vertex array bound when it does, so it has to come
    // before the bind below.
    const GlMesh mesh = m_MeshCache.Get(id, cpuMesh);
    // A mirrored transform turns the winding inside out.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vao);
    // Counts at least one triangle, so that an empty mesh does not cause a division by zero.
    const int64_t trianglesEach = std::max<int64_t>(mesh.indexCount / 3, 1);
    // Without a queue bound the batch goes in one call; with one it goes in pieces that each fit the bound.
    const size_t piece = m_QueuedTriangleBound > 0 ? size_t(std::max<int64_t>(m_QueuedTriangleBound / trianglesEach, 1))
                                                   : std::max<size_t>(count, 1);
    // With a bound of 65536 and a mesh of 1000 triangles a piece is 65 instances, so 200 instances
    // go as 65, 65, 65 and 5. A mesh larger than the bound goes one instance at a time. A count of
    // 0 draws nothing.
    for (size_t done = 0; done < count; done += piece) {
        const size_t n = std::min(piece, count - done);
        WaitIfQueueFull(trianglesEach * int64_t(n));
        BindInstances(first + done);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(n));
    }
}

// Waits for the renderer when the coming draw would take the queue past the bound, then counts
// that draw. A bound of 0 or less turns this off. The count is not reset between frames, only by a
// wait.
void GlRenderDevice::WaitIfQueueFull(int64_t triangles) {
    if (m_QueuedTriangleBound <= 0) return;
    // An empty queue is never waited for, so a single draw larger than the bound goes straight
    // through.
    if (m_QueuedTriangles > 0 && m_QueuedTriangles + triangles > m_QueuedTriangleBound) {
        glFinish();
        m_QueuedTriangles = 0;
    }
    m_QueuedTriangles += triangles;
}

void GlRenderDevice::DrawBlobs(const RenderFrame& frame, const FramePlan& plan) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the blobs towards the viewer, so that they pass the depth test against the ground they
    // lie on instead of flickering.
    glPolygonOffset(-1.f, -4.f);
    m_Blob->Use();
    m_Blob->Set("uViewProjection", frame.camera.projection * frame.camera.view);
    m_BlobInstances.clear();
    for (const BlobShadow* blob : plan.Blobs())
        m_BlobInstances.push_back({Vec4(blob->position, blob->radius), std::clamp(blob->opacity, 0.f, 1.f)});
    glBindBuffer(GL_ARRAY_BUFFER, m_BlobBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_BlobInstances.size() * sizeof(GlBlob)), m_BlobInstances.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(m_BlobVao);
    // The vertex array holds per-instance data only, so the six corners of each blob differ just
    // by their vertex index.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(m_BlobInstances.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    // The on-ground and blended meshes that follow expect the lit program and culling.
    m_Lit->Use();
}

// Draws one run of sprites in a single instanced call. The caller must have m_Sprite in use, and
// every entry of the run must be a sprite, since its pointer is followed unchecked.
void GlRenderDevice::DrawSprites(const RenderFrame& frame, const FramePlan& plan, const PlannedBlendRun& run) {
    // The inverse of the view is the camera's pose, whose first two columns are its right and up
    // axes in the world. Sprites that face the camera borrow them; the others turn the fixed axes
    // by their own rotation.
    const Mat4 pose = glm::inverse(frame.camera.view);
    const Vec3 cameraRight = glm::normalize(Vec3(pose[0])), cameraUp = glm::normalize(Vec3(pose[1]));
    m_SpriteInstances.clear();
    for (size_t i = run.first; i < run.first + run.count; ++i) {
        const SpriteItem& sprite = *plan.Blended()[i].sprite;
        const Vec3 right = sprite.faceCamera ? cameraRight : sprite.rotation * Axis::c_Right;
        const Vec3 up = sprite.faceCamera ? cameraUp : sprite.rotation * Axis::c_Up;
        // The axes carry the sprite's size in their length. The order of the values must follow
        // GlSprite's fields.
        m_SpriteInstances.push_back({Vec4(sprite.position, 1.f), Vec4(right * sprite.size.x, 0.f),
                                     Vec4(up * sprite.size.y, 0.f), Vec4(sprite.pivot, 0.f, 0.f), sprite.uvRect,
                                     sprite.colour});
    }
    const RenderEnvironment& env = frame.environment;
    const bool fog = env.fogEnd > env.fogStart;
    m_Sprite->Set("uViewProjection", frame.camera.projection * frame.camera.view);
    m_Sprite->Set("uCameraPosition", CameraPosition(frame.camera.view));
    m_Sprite->Set("uFogColour", ToLinear(Vec3(frame.camera.clearColour)));
    m_Sprite->Set("uFog", fog ? Vec2(env.fogStart, 1.f / (env.fogEnd - env.fogStart)) : Vec2(0.f));
    m_Sprite->Set("uTexture", c_TextureUnit);
    // The first sprite's texture serves the whole run, so a run must not mix textures.
    glBindTexture(GL_TEXTURE_2D, m_TextureCache.Get(plan.Blended()[run.first].sprite->texture, m_Textures));
    glBindVertexArray(m_SpriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_SpriteBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_SpriteInstances.size() * sizeof(GlSprite)), m_SpriteInstances.data(),
                 GL_STREAM_DRAW);
    // A pointer captures the buffer bound at the time, so this comes while m_SpriteBuffer is still
    // bound.
    for (GLuint k = 0; k < sizeof(GlSprite) / sizeof(Vec4); ++k)
        glVertexAttribPointer(k, 4, GL_FLOAT, GL_FALSE, sizeof(GlSprite), reinterpret_cast<void*>(k * sizeof(Vec4)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(m_SpriteInstances.size()));
}

// Reads the window's back buffer, whose content is undefined after a swap, so call it between Draw
// and the swap.
Image GlRenderDevice::ReadPixels() const {
    // Nothing has been drawn yet, so there is no size to read and the image is empty.
    if (m_LastViewport.x <= 0 || m_LastViewport.y <= 0) return {};
    Image image(m_LastViewport.x, m_LastViewport.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, as the image's pixel array expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.Width(), image.Height(), GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
    // GL gives the bottom row first; a picture file wants the top first. A screenshot is always opaque.
    image.FlipRows();
    for (size_t i = 3; i < image.Pixels().size(); i += 4)
        image.Pixels()[i] = 255;
    return image;
}

// The GL texture name widened to an integer, to serve as the overlay's texture handle.
uintptr_t GlRenderDevice::UiTexture(TextureId texture) { return m_TextureCache.Get(texture, m_Textures); }

void GlRenderDevice::CheckErrors() {
    // Takes one error from GL each frame, even after the first report, but logs only the first.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR || m_ReportedError) return;
    // Once is enough: the same fault would repeat every frame.
    m_ReportedError = true;
    Log::Error("RenderDevice: OpenGL reported error 0x{:x} while drawing a frame", error);
}

} // namespace Engine::detail
