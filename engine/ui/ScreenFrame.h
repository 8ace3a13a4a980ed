#pragma once
// What is drawn over the rendered scene, once per frame after the SceneRenderer has drawn it (the World's end of
// frame, ModuleOrder::SCREEN): inside the overlay's frame when the window has one,
//   1. the MeshTexts taking part, projected to the screen by the main camera and sized by their distance
//      (LastMeshTexts(), farthest first; placed only when the window draws or the device records frames),
//   2. the screen UI (UiSystem::Draw through a UiDrawPainter, pictures looked up by the SceneRenderer),
//   3. the developer overlay pass (OverlayGui::RunPass), which also runs in headless runs: its buttons are
//      hit-tested against the pointer whether or not anything is drawn.
//
// Making the ScreenFrame makes the World's SceneRenderer too, so `ScreenFrame::Of(world)` is all a loop or a test
// needs for the whole frame: the scene, then the screen over it.

#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "engine/ui/UiPainter.h"

#include <string>
#include <vector>

namespace Engine {

class Camera;
class Overlay;
class SceneRenderer;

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

class ScreenFrame final : public Module {
public:
    explicit ScreenFrame(World& world);

    /// The screen frame of `world` (made on first use, with the World's SceneRenderer).
    static ScreenFrame& Of(World& world);

    /// The window's overlay (owned by the loop, which clears it before dropping it); nullptr: no overlay frame.
    void SetOverlay(Overlay* overlay) { m_Overlay = overlay; }
    Overlay* GetOverlay() const { return m_Overlay; }

    /// Draws over the scene (see the top of this file).
    void EndOfFrame() override;
    /// The mesh texts of the frame drawn last, farthest first.
    const std::vector<MeshTextDraw>& LastMeshTexts() const { return m_MeshTexts; }

private:
    void PlaceMeshTexts(const Camera& camera);
    void DrawMeshTexts() const;

    SceneRenderer& m_Renderer;
    Overlay* m_Overlay = nullptr;
    std::vector<MeshTextDraw> m_MeshTexts;
};

} // namespace Engine
