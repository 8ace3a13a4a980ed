/*
 * Places the mesh texts of the frame and draws everything that lies over the scene. EndOfFrame
 * refills m_MeshTexts through PlaceMeshTexts, then opens the overlay's frame and draws the mesh
 * texts, the screen UI and the developer pass, in that order, so that each covers the one before.
 * Without an overlay only the developer pass runs. m_MeshTexts stays filled after the frame, which
 * is what LastMeshTexts() hands out.
 */
#include "engine/ui/ScreenFrame.h"

#include "engine/core/FrameProfile.h"

// Sections: set-up · mesh texts · the frame

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/OverlayGui.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawPainter.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// -- set-up ----------------------------------------------------------------------------------------------------

ScreenFrame::ScreenFrame(World& world) : Module(world, ModuleOrder::SCREEN), m_Renderer(SceneRenderer::Of(world)) {}

ScreenFrame& ScreenFrame::Of(World& world) { return world.GetModule<ScreenFrame>(); }

// -- mesh texts ------------------------------------------------------------------------------------------------

void ScreenFrame::PlaceMeshTexts(const Camera& camera) {
    const Vec3 eye = camera.Object().Position();
    const float screenHeight = camera.ScreenSize().y;
    // At distance 1 the camera sees 2 * tan(half the field of view) world units from bottom to
    // top. With 1000 pixels and 90 degrees that makes 500 pixels per unit; at depth 10 and scale 1
    // it is 50, so a text of size 0.5 comes out 25 pixels high.
    const float pixelsPerUnitAtOne = screenHeight / (2.f * std::tan(camera.FieldOfView() * c_DegToRad * 0.5f));
    const MeshTexts* texts = m_World.FindModule<MeshTexts>();
    if (!texts) return;
    for (const auto& [owner, text] : texts->list.Entries()) {
        if (!text->IsActiveAndEnabled() || text->Text().empty()) continue;
        const SceneObject& object = text->Object();
        const Vec3 position = object.Position();
        const Vec3 screen = camera.WorldToScreenPoint(position);
        // Besides hiding what the camera cannot see, the near test keeps the division by screen.z
        // below away from zero and from points behind the camera.
        if (screen.z <= camera.NearPlane() || screen.z >= camera.FarPlane()) continue;
        // Flat text reads from its front only: hidden when the camera is behind it.
        if (!text->FacesCamera() && glm::dot(text->DrawRotation(eye) * Axis::c_Forward, position - eye) <= 0.f)
            continue;
        // Only the vertical scale sizes the text; the absolute value keeps a mirrored object from
        // giving a negative size.
        const float scale = std::abs(object.LossyScale().y);
        const float pixelsPerUnit = pixelsPerUnitAtOne / screen.z * scale;
        MeshTextDraw draw;
        draw.text = text->Text();
        draw.position = Vec2(screen);
        draw.depth = screen.z;
        draw.pixelSize = text->Size() * pixelsPerUnit;
        draw.outlinePixels = text->OutlineWidth() * pixelsPerUnit;
        draw.colour = text->Colour();
        draw.outlineColour = text->OutlineColour();
        draw.align = text->Align();
        draw.verticalAlign = text->VerticalAlign();
        // Drops texts too small to read as well as those of zero size, so every entry of the list
        // is at least one pixel high.
        if (draw.pixelSize < 1.f) continue;
        // Appends only, so the caller must have emptied the list. Texts of equal depth keep this
        // order, because the sort below is stable.
        m_MeshTexts.push_back(std::move(draw));
    }
    // Farther texts first, so nearer ones cover them.
    std::stable_sort(m_MeshTexts.begin(), m_MeshTexts.end(),
                     [](const MeshTextDraw& a, const MeshTextDraw& b) { return a.depth > b.depth; });
}

void ScreenFrame::DrawMeshTexts() const {
    for (const MeshTextDraw& draw : m_MeshTexts) {
        UiDraw::TextStyle style;
        style.size = draw.pixelSize;
        style.colour = draw.colour.ToVec4();
        style.outline = draw.outlinePixels;
        style.outlineColour = draw.outlineColour.ToVec4();
        style.align = draw.align == UiTextAlign::LEFT     ? UiDraw::TextAlign::LEFT
                      : draw.align == UiTextAlign::CENTER ? UiDraw::TextAlign::CENTER
                                                          : UiDraw::TextAlign::RIGHT;
        style.verticalAlign = draw.verticalAlign == UiTextVerticalAlign::TOP      ? UiDraw::TextVerticalAlign::TOP
                              : draw.verticalAlign == UiTextVerticalAlign::MIDDLE ? UiDraw::TextVerticalAlign::MIDDLE
                                                                                  : UiDraw::TextVerticalAlign::BOTTOM;
        UiDraw::Text(draw.text, draw.position, style);
    }
}

// -- the frame -------------------------------------------------------------------------------------------------

void ScreenFrame::EndOfFrame() {
    const FrameProfile::Scope scope("screen and overlay");
    // Placed by the camera the scene was just drawn with (nothing moves between the renderer and here).
    m_MeshTexts.clear();
    // Nobody reads the placed texts of a run that neither draws nor records.
    if (m_Overlay || m_Renderer.Device().WantsFrames())
        if (const Camera* camera = Camera::Main(m_World)) PlaceMeshTexts(*camera);

    OverlayGui& gui = OverlayGui::Of(m_World);
    if (!m_Overlay) {
        gui.RunPass();
        return;
    }
    m_Overlay->BeginFrame();
    DrawMeshTexts();
    if (const UiSystem* ui = m_World.FindModule<UiSystem>()) {
        // The painter asks for textures by picture name. A name that does not resolve gives 0, for
        // which UiDraw::TexturedRect draws nothing.
        UiDrawPainter painter([this](std::string_view picture) -> uintptr_t {
            const TextureId id = m_Renderer.ResolveTexture(picture);
            return id.IsSet() ? m_Renderer.Device().UiTexture(id) : 0;
        });
        ui->Draw(painter);
    }
    // Has to come before EndFrame: UiDraw draws only inside the overlay's frame, so later the
    // buttons would still be recorded and clickable but not visible.
    gui.RunPass();
    m_Overlay->EndFrame();
}

} // namespace Engine
