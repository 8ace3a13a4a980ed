/*
 * Turns layer names into a bit mask through the World's layer table. With no names, or none that
 * is known, the mask is 0 and matches no layer.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

uint32_t LayerMask::FromNames(const World& world, std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int index = world.LayerIndex(name);
        if (index < 0) {
            Log::Warning("Physics: no layer named '{}'; it is left out of the layer mask", name);
            continue;
        }
        mask |= Of(index);
    }
    return mask;
}

} // namespace Engine
