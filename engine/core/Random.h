#pragma once
// Our own seedable random generator (xoshiro128**, seeded through splitmix64) with our own mapping to
// ranges, so that a given seed plays out the same on every platform and compiler.

#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

class Random {
public:
    explicit Random(uint32_t seed = 0) { Seed(seed); }

    /// Restarts the sequence from `seed`.
    void Seed(uint32_t seed);
    /// Next raw 32-bit value.
    uint32_t NextU32();
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max] (both ends reachable).
    float Range(float min, float max);
    /// Uniform float in [0, 1] (both ends reachable).
    float Value();
    /// Uniform point inside the unit sphere.
    Vec3 InsideUnitSphere();
    /// Uniform point inside the unit disc.
    Vec2 InsideUnitCircle();
    /// Uniform point on the unit sphere's surface.
    Vec3 OnUnitSphere();

private:
    uint32_t m_State[4];
};

} // namespace Engine
