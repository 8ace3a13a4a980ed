#include "game/race/PlaceSeed.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"

uint32_t PlaceSeed(Engine::World& world, const Engine::SceneObject& object, uint32_t salt) {
    // The place in the whole hierarchy, not only among siblings: the faces of two runners sit at the same sibling
    // index of their heads, and must still differ.
    uint32_t place = 0;
    for (const Engine::SceneObject* o = &object; o; o = o->Parent())
        place = place * 131u + static_cast<uint32_t>(o->SiblingIndex()) + 1u;
    const auto level = static_cast<uint32_t>(Engine::Settings::Of(world).GetInt("LEVEL_ID", 0));
    // splitmix64's finaliser over the parts; a salt of 0 leaves them as they are.
    uint64_t z = (uint64_t(world.Desc().seed) << 32 | place) ^ (uint64_t(level) * 0x9E3779B97F4A7C15ull) ^
                 (uint64_t(salt) * 0xD6E8FEB86659FD93ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}
