#pragma once
// What a ray cast found: the collider it hit first along the ray, where, and how far from the origin.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;

struct RaycastHit {
    /// the collider hit
    Ref<Collider> collider;
    /// the collider's object
    Ref<SceneObject> object;
    /// the rigid body the collider belongs to; empty for a static collider
    Ref<RigidBody> body;
    /// world position of the hit, on the collider's surface
    Vec3 point{0.f};
    /// unit world normal of the surface at the hit, facing the ray's origin side
    Vec3 normal{0.f, 1.f, 0.f};
    /// world units from the ray's origin to `point`, ≥ 0
    float distance = 0.f;
};

} // namespace Engine
