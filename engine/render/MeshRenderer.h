#pragma once
// Draws a mesh at its object's pose: a built-in shape or a model file, in a material colour, optionally textured.
//
// The mesh is named by text: a primitive ("box", "sphere", "capsule", "cylinder", "plane", "quad", in any
// case), or an OBJ model file of the content folder ("models/hammer.obj"). The texture is a texture name known
// to the renderer or a picture file under the content's resources ("flags/de.png"). Names are looked up by the
// SceneRenderer when the renderer is first drawn; an unknown one logs one error and draws nothing (mesh) or
// plain colour (texture).
//
// The property block holds what one renderer changes at run time without touching its material: the texture's
// scale and offset (a scrolling belt, a flag picked from a sheet) and, when set, a colour that replaces the
// material's.
//
// A blob shadow is a soft dark disc on the ground under the object (see SceneRenderer for where the ground is).
//
// Scene files: "MeshRenderer": {"mesh": "capsule", "colour": "#ff8c26", "texture": "", "textureScale": [1, 1],
//   "textureOffset": [0, 0], "castShadows": true, "receiveShadows": true, "blobShadow": false,
//   "blobShadowRadius": 0, "unlit": false, "onGround": false}

#include "engine/core/Behaviour.h"

#include <optional>
#include <string>

namespace Engine {

/// Per-renderer values that override the material at run time.
struct MaterialPropertyBlock {
    /// uv' = uv × scale + offset
    Vec2 textureScale{1.f};
    /// in texture repeats, added after the scale
    Vec2 textureOffset{0.f};
    /// when set, replaces the material colour (sRGB and opacity)
    std::optional<Color> colour;
};

class MeshRenderer : public Behaviour {
    ENGINE_CLASS(MeshRenderer, Behaviour)
public:
    static void Reflect(ClassBuilder<MeshRenderer>& r);

    /// Joins and leaves the renderer's list of its kind (RenderComponents) as it starts and stops taking part.
    void OnActivated() override;
    void OnDeactivated() override;

    /// Primitive name or model file of the content folder (see the top of this file).
    const std::string& Mesh() const { return m_Mesh; }
    void SetMesh(std::string mesh) { m_Mesh = std::move(mesh); }
    /// sRGB and opacity of the material; alpha < 1 draws see-through.
    const Color& Colour() const { return m_Colour; }
    void SetColour(const Color& colour) { m_Colour = colour; }
    /// Texture name or picture under the content's resources; empty: plain colour.
    const std::string& Texture() const { return m_Texture; }
    void SetTexture(std::string texture) { m_Texture = std::move(texture); }

    /// The run-time overrides (texture scale and offset, colour).
    const MaterialPropertyBlock& PropertyBlock() const { return m_Block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_Block = block; }
    /// Back to the designer's texture scale and offset, and the material colour.
    void ClearPropertyBlock();
    void SetTextureScale(Vec2 scale) { m_Block.textureScale = scale; }
    void SetTextureOffset(Vec2 offset) { m_Block.textureOffset = offset; }
    /// The colour drawn: the property block's when set, else the material's.
    Color DrawColour() const { return m_Block.colour ? *m_Block.colour : m_Colour; }

    bool CastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool ReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    /// A soft disc on the ground below.
    bool BlobShadow() const { return m_BlobShadow; }
    void SetBlobShadow(bool blob) { m_BlobShadow = blob; }
    /// World units, ≥ 0; 0: half the object's width.
    float BlobShadowRadius() const { return m_BlobShadowRadius; }
    void SetBlobShadowRadius(float radius) { m_BlobShadowRadius = radius < 0.f ? 0.f : radius; }
    /// Shown as its colour and texture are, without light or shadow.
    bool Unlit() const { return m_Unlit; }
    void SetUnlit(bool unlit) { m_Unlit = unlit; }
    /// A see-through mesh lying flat on the ground (a contact shadow, a mark): drawn with the blob shadows, under
    /// every other see-through thing (see DrawItem::onGround).
    bool OnGround() const { return m_OnGround; }
    void SetOnGround(bool onGround) { m_OnGround = onGround; }

    /// The designer's texture scale and offset (what ClearPropertyBlock goes back to); setting them also sets the
    /// property block's.
    Vec2 DesignTextureScale() const { return m_TextureScale; }
    void SetDesignTextureScale(Vec2 scale) { m_Block.textureScale = m_TextureScale = scale; }
    Vec2 DesignTextureOffset() const { return m_TextureOffset; }
    void SetDesignTextureOffset(Vec2 offset) { m_Block.textureOffset = m_TextureOffset = offset; }

private:
    std::string m_Mesh = "box";
    Color m_Colour;
    std::string m_Texture;
    Vec2 m_TextureScale{1.f};
    Vec2 m_TextureOffset{0.f};
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_BlobShadow = false;
    float m_BlobShadowRadius = 0.f;
    bool m_Unlit = false;
    bool m_OnGround = false;
    MaterialPropertyBlock m_Block;
};

} // namespace Engine
