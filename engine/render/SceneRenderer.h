#pragma once
// Turns the scene into pictures. Once per frame, after deferred destruction and scene switches (the World's end of
// frame, after the camera rig has placed the render camera: see ModuleOrder), the SceneRenderer
//   1. builds a RenderFrame from the components taking part (enabled, on objects active in the hierarchy), which
//      join RenderComponents' lists as they start taking part: the main Camera, the Sun and the Environment
//      (defaults when missing), every MeshRenderer, every SpriteRenderer, the sprites of every SpriteSource (the
//      live particles of every ParticleEffect, as camera-facing squares), and a blob shadow under each renderer
//      flagged for one,
//   2. has the render device draw it.
// What is drawn over the scene (mesh texts, the screen UI, the developer overlay) comes after it, from the screen's
// own module (ModuleOrder::SCREEN), which looks pictures up through ResolveTexture and Device().
//
// Blob shadows sit on the ground below the renderer's bounds: when the World can say where the ground is
// (World::Ground(), the PhysicsWorld), where a ray cast straight down from the bounds' centre first meets a solid
// collider that is not the renderer's own body (none: no blob); otherwise at the bounds' lowest point. They fade
// as the object rises above the ground.
//
// The device is the null one until the app hands over the window's (SetDevice); meshes and textures named by
// the components are looked up in its libraries once and remembered. The pictures of every SpriteAtlas taking part
// are packed into its texture before the frame's sprites are looked up, and sprites naming them draw from it.

#include "engine/core/ComponentList.h"
#include "engine/core/Module.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Camera;
class MeshRenderer;
class SpriteAtlas;
class SpriteSource;

class SceneRenderer : public Module {
public:
    /// Metres a ground ray looks down for a blob shadow's ground.
    static constexpr float c_BlobRayLength = 100.f;
    /// Metres above the ground at which a blob shadow has faded out completely.
    static constexpr float c_BlobFadeHeight = 6.f;
    /// Opacity of a blob shadow on the ground.
    static constexpr float c_BlobOpacity = 0.45f;

    explicit SceneRenderer(World& world);
    ~SceneRenderer() override;

    /// The renderer of `world` (made on first use, with the null device).
    static SceneRenderer& Of(World& world);

    // -- device --------------------------------------------------------------------------------------------------
    /// The device frames are drawn with (null until SetDevice).
    RenderDevice& Device() { return *m_Device; }
    /// Hands over the device to draw with; nullptr goes back to a null device. Names looked up so far are
    /// forgotten (their ids belong to the old device).
    void SetDevice(std::unique_ptr<RenderDevice> device);

    // -- the frame -----------------------------------------------------------------------------------------------
    /// Renders (see the top of this file) when the device wants frames; a device that neither draws nor records
    /// (the headless run's) gets none, and no frame is built.
    void EndOfFrame() override;
    /// Builds and draws one frame now.
    void Render();
    /// The frame as it would be drawn now (no drawing).
    RenderFrame BuildFrame();
    /// The frame drawn last.
    const RenderFrame& LastFrame() const { return m_LastFrame; }
    /// Frames rendered so far (built and handed to the device).
    int64_t FramesRendered() const { return m_FramesRendered; }

    // -- names ---------------------------------------------------------------------------------------------------
    /// The mesh a renderer's name stands for (primitive, added mesh or model file); unset, with one error per name,
    /// when there is none.
    MeshId ResolveMesh(std::string_view name);
    /// The texture a name stands for (texture name or picture under the content's resources); unset for an empty
    /// name, and, with one error per name, when there is none.
    TextureId ResolveTexture(std::string_view name);
    /// What a sprite naming the picture draws from: its region of an atlas (see SpriteAtlas), else the whole of
    /// ResolveTexture(name).
    TextureRegion ResolveSprite(std::string_view name);

private:
    void AddMesh(RenderFrame& frame, const MeshRenderer& renderer, const Camera* camera);
    /// Builds the atlases taking part that this device has not built yet.
    void BuildAtlases(const ComponentList<SpriteAtlas>& atlases);
    void AddSpriteSources(RenderFrame& frame, const ComponentList<SpriteSource>& sources, const Quat& cameraRotation);

    std::unique_ptr<RenderDevice> m_Device;
    RenderFrame m_LastFrame;
    std::map<std::string, MeshId, std::less<>> m_MeshNames;
    std::map<std::string, TextureId, std::less<>> m_TextureNames;
    std::map<std::string, TextureRegion, std::less<>> m_SpriteNames;
    std::set<std::string, std::less<>> m_AtlasesBuilt;
    int64_t m_FramesRendered = 0;
    bool m_WarnedNoCamera = false;
};

} // namespace Engine
