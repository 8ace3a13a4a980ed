#pragma once
// Draws a flat picture at its object's position: a flag on a pole, a coin over the track, an arrow. It either
// turns to face the camera every frame or lies in its object's X-Y plane (front seen from a camera looking along
// the object's +Z). Sprites are never lit; the object's scale stretches the size (x and y).
//
// The texture is a texture name known to the renderer or a picture file under the content's resources; empty
// draws a plain coloured rectangle.
//
// Scene files: "SpriteRenderer": {"texture": "flags/de.png", "colour": [1, 1, 1, 1], "size": [1, 0.6],
//   "pivot": [0.5, 0.5], "faceCamera": true}

#include "engine/core/Behaviour.h"

#include <string>

namespace Engine {

class SpriteRenderer : public Behaviour {
    ENGINE_CLASS(SpriteRenderer, Behaviour)
public:
    static void Reflect(ClassBuilder<SpriteRenderer>& r);

    /// Joins and leaves the renderer's list of its kind (RenderComponents) as it starts and stops taking part.
    void OnActivated() override;
    void OnDeactivated() override;

    /// Texture name or picture under the content's resources; empty: plain colour.
    const std::string& Texture() const { return m_Texture; }
    void SetTexture(std::string texture) { m_Texture = std::move(texture); }
    /// sRGB and opacity, multiplied into the picture.
    const Color& Colour() const { return m_Colour; }
    void SetColour(const Color& colour) { m_Colour = colour; }
    /// World units, width and height before the object's scale, each ≥ 0.
    Vec2 Size() const { return m_Size; }
    void SetSize(Vec2 size) { m_Size = glm::max(size, Vec2(0.f)); }
    /// 0..1 across the picture, (0, 0) bottom-left: the point that sits at the object's position.
    Vec2 Pivot() const { return m_Pivot; }
    void SetPivot(Vec2 pivot) { m_Pivot = pivot; }
    /// Turned to face the camera every frame (else lies in the object's X-Y plane).
    bool FacesCamera() const { return m_FaceCamera; }
    void SetFacesCamera(bool face) { m_FaceCamera = face; }
    /// Texture area (u0, v0, u1, v1), v up; (0, 0, 1, 1) is the whole picture.
    Vec4 UvRect() const { return m_UvRect; }
    void SetUvRect(Vec4 rect) { m_UvRect = rect; }

private:
    std::string m_Texture;
    Color m_Colour;
    Vec2 m_Size{1.f};
    Vec2 m_Pivot{0.5f};
    bool m_FaceCamera = true;
    Vec4 m_UvRect{0.f, 0.f, 1.f, 1.f};
};

} // namespace Engine
