/*
 * Produces repeatable random numbers: Seed expands 32 bits into four state words, NextU32 advances
 * them, and the ranges and points are derived from its output. Each draw moves the state, so
 * adding or reordering draws changes what follows.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine {
namespace {
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 31: with 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

void Random::Seed(uint32_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x), b = SplitMix64(x);
    m_State[0] = static_cast<uint32_t>(a);
    m_State[1] = static_cast<uint32_t>(a >> 32);
    m_State[2] = static_cast<uint32_t>(b);
    m_State[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would yield zeros forever.
    if ((m_State[0] | m_State[1] | m_State[2] | m_State[3]) == 0) m_State[0] = 1;
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(m_State[1] * 5u, 7) * 9u;
    const uint32_t t = m_State[1] << 9;
    m_State[2] ^= m_State[0];
    m_State[3] ^= m_State[1];
    m_State[1] ^= m_State[2];
    m_State[0] ^= m_State[3];
    m_State[2] ^= t;
    m_State[3] = Rotl(m_State[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracting in 64 bits keeps a span such as INT_MIN to INT_MAX from overflowing int.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased and the same everywhere.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn and the six
        // results stay equally likely.
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so that 0 and 1 are both reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces fix the order of the draws, x then y then z; points outside the sphere are
        // retried, so the number of draws varies.
        const Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        const Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        const Vec3 p = InsideUnitSphere();
        const float len = glm::length(p);
        // A vector this short has no dependable direction, and a zero one would divide by zero.
        if (len > 1e-4f) return p / len;
    }
}

} // namespace Engine
