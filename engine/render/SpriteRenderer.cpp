/*
 * Keeps the component in the render list of sprites while it is active, and ties its scene-file
 * keys to the members that the renderer reads each frame.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"

namespace Engine {

ENGINE_REGISTER(SpriteRenderer)

void SpriteRenderer::OnActivated() { RenderComponents::Of(GetWorld()).sprites.Add(*this, *this); }

void SpriteRenderer::OnDeactivated() {
    // FindModule can return null, and then there is no list to leave.
    if (auto* components = GetWorld().FindModule<RenderComponents>()) components->sprites.Remove(*this, *this);
}

void SpriteRenderer::Reflect(ClassBuilder<SpriteRenderer>& r) {
    r.Field("texture", &SpriteRenderer::m_Texture);
    r.Field("colour", &SpriteRenderer::m_Colour);
    r.Field("size", &SpriteRenderer::m_Size);
    r.Field("pivot", &SpriteRenderer::m_Pivot);
    r.Field("faceCamera", &SpriteRenderer::m_FaceCamera);
    r.Field("uvRect", &SpriteRenderer::m_UvRect);
}

} // namespace Engine
