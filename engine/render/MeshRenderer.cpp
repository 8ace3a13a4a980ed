/*
 * Registers MeshRenderer, links its members to scene-file keys, and keeps it in the world's
 * RenderComponents list while it is active.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"

namespace Engine {

ENGINE_REGISTER(MeshRenderer)

void MeshRenderer::OnActivated() { RenderComponents::Of(GetWorld()).meshes.Add(*this, *this); }

void MeshRenderer::OnDeactivated() {
    if (auto* components = GetWorld().FindModule<RenderComponents>()) components->meshes.Remove(*this, *this);
}

void MeshRenderer::Reflect(ClassBuilder<MeshRenderer>& r) {
    r.Field("mesh", &MeshRenderer::m_Mesh);
    r.Field("colour", &MeshRenderer::m_Colour);
    r.Field("texture", &MeshRenderer::m_Texture);
    // These two go through setters because a value has to reach both the designer's copy and the
    // property block. Bound as plain fields, they would leave the block unchanged.
    r.Property("textureScale", &MeshRenderer::DesignTextureScale, &MeshRenderer::SetDesignTextureScale);
    r.Property("textureOffset", &MeshRenderer::DesignTextureOffset, &MeshRenderer::SetDesignTextureOffset);
    r.Field("castShadows", &MeshRenderer::m_CastShadows);
    r.Field("receiveShadows", &MeshRenderer::m_ReceiveShadows);
    r.Field("blobShadow", &MeshRenderer::m_BlobShadow);
    r.Field("blobShadowRadius", &MeshRenderer::m_BlobShadowRadius).Range(0.0, 1000.0);
    r.Field("unlit", &MeshRenderer::m_Unlit);
}

void MeshRenderer::ClearPropertyBlock() {
    // This also unsets the colour override; the designer's scale and offset then replace the
    // block's defaults.
    m_Block = {};
    m_Block.textureScale = m_TextureScale;
    m_Block.textureOffset = m_TextureOffset;
}

} // namespace Engine
