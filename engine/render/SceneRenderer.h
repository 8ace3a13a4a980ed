#pragma once
// Turns the scene into pictures. Once per frame, after deferred destruction and scene switches (the World's end of
// frame, after the camera rig has placed the render camera: see ModuleOrder), the SceneRenderer
//   1. builds a RenderFrame from the components taking part (enabled, on objects active in the hierarchy), which
//      join RenderComponents' lists as they start taking part: the main Camera, the Sun and the Environment
//      (defaults when missing), every MeshRenderer, every SpriteRenderer, the sprites of every SpriteSource (the
//      live particles of every ParticleEffect, as camera-facing squares), and a blob shadow under each renderer
//      flagged for one,
//   2. has the render device draw it,
//   3. then, inside the overlay's frame when the window has one: the MeshTexts (projected to the screen and drawn
//      by the overlay, sized by their distance), the screen UI (UiSystem::Draw through a UiDrawPainter), and the
//      developer overlay pass (OverlayGui::RunPass, which also runs in headless runs).
//
// Blob shadows sit on the ground below the renderer's bounds: when the World can say where the ground is
// (World::Ground(), the PhysicsWorld), where a ray cast straight down from the bounds' centre first meets a solid
// collider that is not the renderer's own body (none: no blob); otherwise at the bounds' lowest point. They fade
// as the object rises above the ground.
//
// The device is the null one until the app hands over the window's (SetDevice); meshes and textures named by
// the components are looked up in its libraries once and remembered.

#include "engine/core/ComponentList.h"
#include "engine/core/Module.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiPainter.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Camera;
class MeshRenderer;
class Overlay;
class SpriteSource;

/// A MeshText as the last frame placed it on the screen.
struct MeshTextDraw {
    std::string text;
    /// pixels, origin bottom-left: where the object's position lands
    Vec2 position{0.f};
    /// world units from the camera along its forward, > 0
    float depth = 0.f;
    /// pixels per line, > 0
    float pixelSize = 0.f;
    /// pixels of outline, ≥ 0
    float outlinePixels = 0.f;
    Color colour;
    Color outlineColour;
    UiTextAlign align = UiTextAlign::CENTER;
    UiTextVerticalAlign verticalAlign = UiTextVerticalAlign::MIDDLE;
};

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

    // -- device and overlay --------------------------------------------------------------------------------------
    /// The device frames are drawn with (null until SetDevice).
    RenderDevice& Device() { return *m_Device; }
    /// Hands over the device to draw with; nullptr goes back to a null device. Names looked up so far are
    /// forgotten (their ids belong to the old device).
    void SetDevice(std::unique_ptr<RenderDevice> device);
    /// The window's overlay (owned by the app, which clears it before dropping it); nullptr: no overlay frame.
    void SetOverlay(Overlay* overlay) { m_Overlay = overlay; }
    Overlay* GetOverlay() const { return m_Overlay; }

    // -- the frame -----------------------------------------------------------------------------------------------
    /// Renders (see the top of this file).
    void EndOfFrame() override;
    /// Builds, draws and overlays one frame now.
    void Render();
    /// The frame as it would be drawn now (no drawing); also fills LastMeshTexts().
    RenderFrame BuildFrame();
    /// The frame drawn last.
    const RenderFrame& LastFrame() const { return m_LastFrame; }
    /// The mesh texts of the frame drawn last, farthest first.
    const std::vector<MeshTextDraw>& LastMeshTexts() const { return m_MeshTexts; }
    /// Frames rendered so far.
    int64_t FramesRendered() const { return m_FramesRendered; }

    // -- names ---------------------------------------------------------------------------------------------------
    /// The mesh a renderer's name stands for (primitive, added mesh or model file); unset, with one error per name,
    /// when there is none.
    MeshId ResolveMesh(std::string_view name);
    /// The texture a name stands for (texture name or picture under the content's resources); unset for an empty
    /// name, and, with one error per name, when there is none.
    TextureId ResolveTexture(std::string_view name);

private:
    void AddMesh(RenderFrame& frame, const MeshRenderer& renderer, const Camera* camera);
    void AddSpriteSources(RenderFrame& frame, const ComponentList<SpriteSource>& sources, const Quat& cameraRotation);
    void PlaceMeshTexts(const Camera& camera);
    void DrawMeshTexts() const;

    std::unique_ptr<RenderDevice> m_Device;
    Overlay* m_Overlay = nullptr;
    RenderFrame m_LastFrame;
    std::vector<MeshTextDraw> m_MeshTexts;
    std::map<std::string, MeshId, std::less<>> m_MeshNames;
    std::map<std::string, TextureId, std::less<>> m_TextureNames;
    int64_t m_FramesRendered = 0;
    bool m_WarnedNoCamera = false;
};

} // namespace Engine
