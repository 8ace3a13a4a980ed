/*
 * Shakes a camera view with smooth pseudo-random offsets to its position and rotation. Advance
 * moves a phase on by time and frequency, and Apply samples six noise channels at that phase,
 * three for moving and three for turning. Apply changes only the state it is given, so repeating
 * it without Advance yields the same offsets.
 */
#include "engine/services/CameraNoise.h"

#include "engine/core/Log.h"
#include "engine/services/VirtualCamera.h"

#include <cmath>
#include <cstdint>

namespace Engine {

ENGINE_REGISTER(CameraNoise)

namespace {

/// A well-mixed 32-bit hash, so that neighbouring lattice points get unrelated values.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

/// The lattice value of (seed, channel, index), in -1..1.
float Lattice(int seed, int channel, int64_t index) {
    const uint32_t h =
        Hash(static_cast<uint32_t>(seed) * 0x9e3779b9U ^ Hash(static_cast<uint32_t>(channel) + 0x632be5abU) ^
             Hash(static_cast<uint32_t>(index) ^ static_cast<uint32_t>(index >> 32) * 0x85ebca6bU));
    // Hash 0 maps to -1 and the largest hash to 1.
    return static_cast<float>(h) / 2147483647.5f - 1.f;
}

/// Value noise: lattice values joined with a quintic curve, so the wobble has no corners.
float ValueNoise(int seed, int channel, double x) {
    const double cell = std::floor(x);
    const auto i = static_cast<int64_t>(cell);
    const auto t = static_cast<float>(x - cell);
    // Runs from 0 to 1 with no slope at either end, so cells join smoothly; t = 0.5 gives 0.125 *
    // 4 = 0.5.
    const float s = t * t * t * (t * (t * 6.f - 15.f) + 10.f);
    return Lattice(seed, channel, i) + (Lattice(seed, channel, i + 1) - Lattice(seed, channel, i)) * s;
}

} // namespace

void CameraNoise::Reflect(ClassBuilder<CameraNoise>& r) {
    r.Field("amplitudeGain", &CameraNoise::m_AmplitudeGain).Range(0, 1000);
    r.Field("frequencyGain", &CameraNoise::m_FrequencyGain).Range(0, 1000);
    r.Field("positionAmplitude", &CameraNoise::m_PositionAmplitude);
    r.Field("rotationAmplitude", &CameraNoise::m_RotationAmplitude);
    r.Field("frequency", &CameraNoise::m_Frequency).Range(0.001, 1000);
    r.Field("seed", &CameraNoise::m_Seed);
}

void CameraNoise::SetAmplitudeGain(float gain) {
    // NaN would pass the comparison below, as NaN < 0 is false.
    if (!std::isfinite(gain)) {
        Log::Warning("CameraNoise '{}': amplitude gain {} is not a number; set to 0", Object().Name(), gain);
        gain = 0.f;
    }
    m_AmplitudeGain = gain < 0.f ? 0.f : gain;
}

void CameraNoise::SetFrequencyGain(float gain) {
    if (!std::isfinite(gain)) {
        Log::Warning("CameraNoise '{}': frequency gain {} is not a number; set to 0", Object().Name(), gain);
        gain = 0.f;
    }
    m_FrequencyGain = gain < 0.f ? 0.f : gain;
}

void CameraNoise::Advance(float dt) {
    if (dt > 0.f) m_Phase += static_cast<double>(dt) * m_Frequency * m_FrequencyGain;
}

// The second octave uses channels 8 to 13, apart from the first's 0 to 5. The sum peaks at 1 +
// 0.5, hence the division by 1.5.
float CameraNoise::Sample(int channel, double phase) const {
    // Two octaves: a slow sway with a quicker tremble on top, scaled back into -1..1.
    return (ValueNoise(m_Seed, channel, phase) + 0.5f * ValueNoise(m_Seed, channel + 8, phase * 2.13 + 17.0)) / 1.5f;
}

void CameraNoise::Apply(CameraState& state) const {
    if (m_AmplitudeGain <= 0.f) return;
    Vec3 move, turn;
    for (int axis = 0; axis < 3; ++axis) {
        move[axis] = Sample(axis, m_Phase) * m_PositionAmplitude[axis] * m_AmplitudeGain;
        turn[axis] = Sample(axis + 3, m_Phase) * m_RotationAmplitude[axis] * m_AmplitudeGain;
    }
    // Uses the rotation before it is shaken, so the offset follows the unshaken camera's axes.
    state.position += state.rotation * move;
    state.rotation = glm::normalize(state.rotation * EulerToQuat(turn));
}

} // namespace Engine
