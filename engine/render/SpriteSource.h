#pragma once
// A component that adds sprites of its own to every frame it takes part in (a particle effect's live particles).
// It joins RenderComponents::spriteSources while it takes part; the renderer asks the sources in creation order,
// after the sprite renderers.

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

#include <vector>

namespace Engine {

class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    /// Adds this frame's sprites; `cameraRotation` is the render camera's world rotation.
    virtual void AddSprites(std::vector<SpriteItem>& sprites, const Quat& cameraRotation) const = 0;
};

} // namespace Engine
