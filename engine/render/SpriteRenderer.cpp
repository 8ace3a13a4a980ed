#include "engine/render/SpriteRenderer.h"

namespace Engine {

ENGINE_REGISTER(SpriteRenderer)

void SpriteRenderer::Reflect(ClassBuilder<SpriteRenderer>& r) {
    r.Field("texture", &SpriteRenderer::m_Texture);
    r.Field("colour", &SpriteRenderer::m_Colour);
    r.Field("size", &SpriteRenderer::m_Size);
    r.Field("pivot", &SpriteRenderer::m_Pivot);
    r.Field("faceCamera", &SpriteRenderer::m_FaceCamera);
    r.Field("uvRect", &SpriteRenderer::m_UvRect);
}

} // namespace Engine
