#pragma once
// What a particle effect emits and how its particles move: a description with a default for every value.
// Scene files give it as the effect's "emitter" object; "preset" names a preset (ParticlePresets: "confetti",
// "dust", "splash") whose values come first, and the other keys then change single values:
//   "emitter": {"preset": "confetti", "bursts": [{"time": 0, "count": 200}], "gravity": [0, -4, 0]}
// Ranges ("lifetime", "speed", "size", "startRotation", "spin") are [min, max] or one number for both; each
// particle takes a random value inside.

#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace Engine {

/// Where particles live: in the world (they stay behind when the effect moves) or in the effect's own space
/// (they move with it).
enum class ParticleSpace { WORLD, LOCAL };

/// A random value between two ends (both reachable).
struct ParticleRange {
    float min = 0.f;
    float max = 0.f;
    bool operator==(const ParticleRange&) const = default;
};

/// Particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
    /// seconds from the cycle's start, ≥ 0
    float time = 0.f;
    /// particles, 0..100000
    int count = 10;
};

/// A colour at a point of a particle's life (0 = birth, 1 = death).
struct ParticleColorKey {
    /// 0..1
    float time = 0.f;
    Color color;
};

struct ParticleEmitterDesc {
    /// seconds, > 0: one cycle; a looping effect starts the next cycle after it, a one-shot one stops emitting
    float duration = 5.f;
    bool looping = true;
    /// particles per second, ≥ 0, spread evenly over the cycle
    float rate = 10.f;
    std::vector<ParticleBurst> bursts;
    /// live particles at most, 0..100000; what would go beyond is not emitted
    int maxParticles = 1000;
    /// seconds, > 0
    ParticleRange lifetime{1.f, 1.f};
    /// units per second at birth
    ParticleRange speed{5.f, 5.f};
    /// the cone's axis in the effect's own space (non-zero)
    Vec3 direction{0.f, 1.f, 0.f};
    /// degrees, 0..180: half the opening of the cone particles leave in (0: straight along the axis)
    float coneAngle = 25.f;
    /// units, ≥ 0: particles start inside a ball this big around the effect
    float shapeRadius = 0.f;
    /// units per second squared, in world axes
    Vec3 gravity{0.f};
    /// 1/s, ≥ 0: how fast particles lose speed
    float drag = 0.f;
    /// units, ≥ 0, at birth
    ParticleRange size{0.2f, 0.2f};
    /// ≥ 0: size at death over size at birth (changes linearly over the life)
    float endSizeScale = 1.f;
    /// degrees at birth
    ParticleRange startRotation{0.f, 0.f};
    /// degrees per second
    ParticleRange spin{0.f, 0.f};
    /// each particle takes one of these at random (at least one)
    std::vector<Color> startColors{Color{}};
    /// multiplies the start colour over the life, keys in time order; empty: no change
    std::vector<ParticleColorKey> colorOverLife;
    ParticleSpace space = ParticleSpace::WORLD;

    /// Empty when every value is in range, else what is wrong (the first problem).
    std::string Validate() const;
    /// The colour-over-life factor at `t` (0..1 of the life).
    Color ColorAt(float t) const;
};

template <> struct FieldTraits<ParticleRange> {
    static constexpr FieldKind c_Kind = FieldKind::VEC2;
    static Json ToJson(const ParticleRange& r) { return Json::array({r.min, r.max}); }
    static std::string FromJson(const Json& j, ReferenceResolver*, ParticleRange& out);
};

template <> struct FieldTraits<ParticleBurst> {
    static constexpr FieldKind c_Kind = FieldKind::STRUCT;
    static Json ToJson(const ParticleBurst& b) { return {{"time", b.time}, {"count", b.count}}; }
    static std::string FromJson(const Json& j, ReferenceResolver*, ParticleBurst& out);
};

template <> struct FieldTraits<ParticleColorKey> {
    static constexpr FieldKind c_Kind = FieldKind::STRUCT;
    static Json ToJson(const ParticleColorKey& k);
    static std::string FromJson(const Json& j, ReferenceResolver*, ParticleColorKey& out);
};

template <> struct FieldTraits<ParticleEmitterDesc> {
    static constexpr FieldKind c_Kind = FieldKind::STRUCT;
    static Json ToJson(const ParticleEmitterDesc& d);
    /// Starts from the defaults (or the named preset), then applies the other keys; the result is validated.
    static std::string FromJson(const Json& j, ReferenceResolver*, ParticleEmitterDesc& out);
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::ParticleSpace, "WORLD", "LOCAL")
