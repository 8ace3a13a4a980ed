#pragma once
// One live particle of a ParticleEffect. The renderer draws each as a camera-facing square of `size` at
// `position`, tinted `color` and turned by `rotation`; the rest is the effect's own simulation state.

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace Engine {

struct Particle {
    // -- what the renderer draws ----------------------------------------------------------------------------------
    /// World position of the centre, units.
    Vec3 position{0.f};
    /// Edge length, units, ≥ 0.
    float size = 0.f;
    /// RGBA in 0..1 (alpha fades it).
    Color color;
    /// Degrees about the view axis.
    float rotation = 0.f;

    // -- simulation ------------------------------------------------------------------------------------------------
    /// Position in the effect's simulation space (world, or the effect object's local space).
    Vec3 simPosition{0.f};
    /// Units per second, in the simulation space.
    Vec3 velocity{0.f};
    /// Seconds lived so far, and seconds it lives in all (> 0).
    float age = 0.f;
    float lifetime = 1.f;
    /// Size and colour it was born with; size and colour over life scale these.
    float startSize = 0.f;
    Color startColor;
    /// Degrees per second.
    float spin = 0.f;
};

} // namespace Engine
