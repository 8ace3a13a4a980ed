#pragma once
// Camera shake for a virtual camera: smooth pseudo-random wobble of the view's position (in the camera's own
// axes) and rotation. The amplitude gain scales how far it moves and the frequency gain how fast; with the
// amplitude gain at 0 there is no shake at all. The main camera's shake profiles drive the two gains.
// The wobble is made from our own hashed value noise, so it is the same on every run for a given seed.
//
// Scene files: "CameraNoise": {"amplitudeGain": 0, "frequencyGain": 1, "positionAmplitude": [0.3, 0.3, 0.1],
//   "rotationAmplitude": [2, 2, 1], "frequency": 1, "seed": 0}

#include "engine/core/Behaviour.h"

namespace Engine {

struct CameraState;

class CameraNoise : public Behaviour {
    ENGINE_CLASS(CameraNoise, Behaviour)
public:
    static void Reflect(ClassBuilder<CameraNoise>& r);

    /// ≥ 0; multiplies the amplitudes (0: no shake)
    float AmplitudeGain() const { return m_AmplitudeGain; }
    void SetAmplitudeGain(float gain);
    /// ≥ 0; multiplies the frequency (0: the shake freezes where it is)
    float FrequencyGain() const { return m_FrequencyGain; }
    void SetFrequencyGain(float gain);
    /// units at gain 1, per camera axis (right, up, forward)
    const Vec3& PositionAmplitude() const { return m_PositionAmplitude; }
    void SetPositionAmplitude(const Vec3& units) { m_PositionAmplitude = units; }
    /// degrees at gain 1, about the camera's X, Y and Z axes
    const Vec3& RotationAmplitude() const { return m_RotationAmplitude; }
    void SetRotationAmplitude(const Vec3& degrees) { m_RotationAmplitude = degrees; }
    /// wobbles per second at gain 1, > 0
    float Frequency() const { return m_Frequency; }

    // -- internal: called by the virtual camera during the rig's update ------------------------------------------
    /// Moves the noise on by `dt` seconds of game time.
    void Advance(float dt);
    /// Adds this frame's shake to `state`.
    void Apply(CameraState& state) const;

private:
    /// Smooth noise in -1..1 on channel `channel` at `phase`.
    float Sample(int channel, double phase) const;

    float m_AmplitudeGain = 1.f;
    float m_FrequencyGain = 1.f;
    Vec3 m_PositionAmplitude{0.3f, 0.3f, 0.1f};
    Vec3 m_RotationAmplitude{2.f, 2.f, 1.f};
    float m_Frequency = 1.f;
    int m_Seed = 0;
    double m_Phase = 0.0;
};

} // namespace Engine
