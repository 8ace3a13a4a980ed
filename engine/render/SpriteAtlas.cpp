/*
 * Keeps the component in the render list of atlases while it is active, and exposes its name and
 * pictures as scene fields.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"

namespace Engine {

ENGINE_REGISTER(SpriteAtlas)

void SpriteAtlas::OnActivated() { RenderComponents::Of(GetWorld()).atlases.Add(*this, *this); }

void SpriteAtlas::OnDeactivated() {
    // Without the module there is no list to leave.
    if (auto* components = GetWorld().FindModule<RenderComponents>()) components->atlases.Remove(*this, *this);
}

void SpriteAtlas::Reflect(ClassBuilder<SpriteAtlas>& r) {
    r.Field("name", &SpriteAtlas::m_Name);
    r.Field("pictures", &SpriteAtlas::m_Pictures);
}

} // namespace Engine
