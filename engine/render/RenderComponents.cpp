/*
 * Gets a world's render component lists from its module store by type.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/World.h"

namespace Engine {

RenderComponents& RenderComponents::Of(World& world) { return world.GetModule<RenderComponents>(); }

} // namespace Engine
