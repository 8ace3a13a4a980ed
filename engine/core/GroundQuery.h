#pragma once
// What the engine's parts may ask about the ground without knowing the physics: the renderer puts blob shadows
// where the ground is. The physics world answers for as long as it lives (World::Ground()); without one there is
// no ground to ask about.

#include "engine/core/Math.h"

#include <optional>

namespace Engine {

class SceneObject;

class GroundQuery {
public:
    virtual ~GroundQuery() = default;
    /// The height of the first solid collider straight below `from`, within `length` metres, that does not belong
    /// to `object`'s own body (the nearest rigid body at or above it, else the object itself); triggers are not
    /// ground. nullopt when nothing is below.
    virtual std::optional<float> GroundBelow(const Vec3& from, float length, const SceneObject& object) = 0;
};

} // namespace Engine
