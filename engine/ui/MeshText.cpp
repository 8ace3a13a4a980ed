/*
 * Keeps each active text listed in its world's MeshTexts and works out the rotation to draw it
 * with.
 */
#include "engine/ui/MeshText.h"

#include "engine/core/World.h"

namespace Engine {

ENGINE_REGISTER(MeshText)

MeshTexts& MeshTexts::Of(World& world) { return world.GetModule<MeshTexts>(); }

void MeshText::OnActivated() { MeshTexts::Of(GetWorld()).list.Add(*this, *this); }

void MeshText::OnDeactivated() {
    // Leaving must cope with a world that has no MeshTexts module, hence the lookup that can
    // return null.
    if (auto* texts = GetWorld().FindModule<MeshTexts>()) texts->list.Remove(*this, *this);
}

void MeshText::Reflect(ClassBuilder<MeshText>& r) {
    r.Field("text", &MeshText::m_Text);
    r.Field("size", &MeshText::m_Size).Range(0.0001, 10000.0);
    r.Field("colour", &MeshText::m_Colour);
    r.Field("align", &MeshText::m_Align);
    r.Field("verticalAlign", &MeshText::m_VerticalAlign);
    r.Field("bold", &MeshText::m_Bold);
    r.Field("outlineWidth", &MeshText::m_OutlineWidth).Range(0.0, 100.0);
    r.Field("outlineColour", &MeshText::m_OutlineColour);
    r.Field("faceCamera", &MeshText::m_FaceCamera);
}

Quat MeshText::DrawRotation(const Vec3& cameraPosition) const {
    if (!m_FaceCamera) return Object().Rotation();
    const Vec3 away = Object().Position() - cameraPosition;
    // With the camera within a millionth of a unit of the text there is no usable direction to
    // turn to, so the object's own rotation stands in.
    if (glm::dot(away, away) < 1e-12f) return Object().Rotation();
    return LookRotation(away, Axis::c_Up);
}

} // namespace Engine
