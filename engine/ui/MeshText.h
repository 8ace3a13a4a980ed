#pragma once
// Text in the 3D scene: the countdown's "3, 2, 1, GO!", the ranking's "3/6", signs on the course. The behaviour
// holds what to draw; the ScreenFrame draws it over the scene at the object's position. While it takes part it is
// listed in MeshTexts::Of(world), which the ScreenFrame walks.
//
// The text lies in the object's local X-Y plane, running along its right axis (+X) with its lines stacked down
// its up axis (+Y), and reads the right way round from a camera looking along the object's forward (+Z). With
// faceCamera on it is turned each frame to face the camera instead, keeping the world's up.
//
// Designer fields: text, size (world units per line, > 0), colour, align, verticalAlign (which side of the text
// sits at the object's position), bold, outlineWidth (world units), outlineColour, faceCamera.

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Module.h"
#include "engine/ui/UiPainter.h"

#include <string>

namespace Engine {

class MeshText : public Behaviour {
    ENGINE_CLASS(MeshText, Behaviour)
public:
    static void Reflect(ClassBuilder<MeshText>& r);

    /// Joins and leaves MeshTexts as it starts and stops taking part.
    void OnActivated() override;
    void OnDeactivated() override;

    const std::string& Text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    /// World units per line, > 0.
    float Size() const { return m_Size; }
    void SetSize(float size) { m_Size = size > 0.f ? size : m_Size; }
    const Color& Colour() const { return m_Colour; }
    void SetColour(const Color& colour) { m_Colour = colour; }
    UiTextAlign Align() const { return m_Align; }
    void SetAlign(UiTextAlign align) { m_Align = align; }
    UiTextVerticalAlign VerticalAlign() const { return m_VerticalAlign; }
    void SetVerticalAlign(UiTextVerticalAlign align) { m_VerticalAlign = align; }
    bool Bold() const { return m_Bold; }
    /// World units of outline, ≥ 0 (0 = none).
    float OutlineWidth() const { return m_OutlineWidth; }
    const Color& OutlineColour() const { return m_OutlineColour; }
    void SetOutline(float width, const Color& colour) {
        m_OutlineWidth = width < 0.f ? 0.f : width;
        m_OutlineColour = colour;
    }
    bool FacesCamera() const { return m_FaceCamera; }
    void SetFacesCamera(bool face) { m_FaceCamera = face; }

    /// The world rotation to draw the text with, seen from a camera at `cameraPosition`: the object's own rotation,
    /// or, with faceCamera, the rotation whose forward points from the camera to the text.
    Quat DrawRotation(const Vec3& cameraPosition) const;

private:
    std::string m_Text;
    float m_Size = 1.f;
    Color m_Colour;
    UiTextAlign m_Align = UiTextAlign::CENTER;
    UiTextVerticalAlign m_VerticalAlign = UiTextVerticalAlign::MIDDLE;
    bool m_Bold = true;
    float m_OutlineWidth = 0.f;
    Color m_OutlineColour{0.f, 0.f, 0.f, 1.f};
    bool m_FaceCamera = false;
};

/// The mesh texts of a World that take part now, in creation order.
class MeshTexts final : public Module {
public:
    explicit MeshTexts(World& world) : Module(world) {}
    static MeshTexts& Of(World& world);
    ComponentList<MeshText> list;
};

} // namespace Engine
