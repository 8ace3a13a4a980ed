#pragma once
// A half-line in world space: where it starts and which way it goes. Cameras make them from screen points; the
// physics queries take their origin and direction.

#include "engine/core/Math.h"

namespace Engine {

struct Ray {
    /// world position where the ray starts
    Vec3 origin{0.f};
    /// world direction; need not be unit length (queries normalise it), must not be zero
    Vec3 direction{Axis::c_Forward};

    /// The point `distance` world units along the (normalised) direction.
    Vec3 At(float distance) const { return origin + glm::normalize(direction) * distance; }
};

} // namespace Engine
