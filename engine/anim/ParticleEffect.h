#pragma once
// A CPU particle emitter. While playing it emits particles (bursts and a steady rate, cycle after cycle when
// looping, one cycle otherwise) from a cone around its object; each particle lives its lifetime, falls under
// gravity, slows with drag, spins, and changes size and colour over its life. It advances in the frame tick by
// the scaled frame time; disabling the behaviour or its object freezes it.
// While it takes part, the renderer draws its live particles (it is one of the renderer's sprite sources).
//
//   Play  – starts emitting from the start of a cycle (nothing happens if it is already emitting)
//   Stop  – stops emitting; live particles live on until their time is up
//   Clear – removes every live particle at once (emitting goes on if playing)
//   IsAlive – emitting, or particles still live
//
// Deterministic: each effect has its own random generator, seeded by "randomSeed", or when that is 0 by one
// value drawn from the World's generator when the effect is created.
//
// Scene files: "ParticleEffect": {"playOnCreate": true, "randomSeed": 0, "emitter": {...}} with the emitter as
// in ParticleEmitterDesc.h (e.g. {"preset": "confetti"}).

#include "engine/anim/Particle.h"
#include "engine/anim/ParticleEmitterDesc.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteSource.h"

#include <vector>

namespace Engine {

class ParticleEffect : public Behaviour, public SpriteSource {
    ENGINE_CLASS(ParticleEffect, Behaviour)
public:
    static void Reflect(ClassBuilder<ParticleEffect>& r);

    void Play();
    void Stop();
    void Clear();
    /// Emitting, or particles still live.
    bool IsAlive() const { return m_Emitting || !m_Particles.empty(); }
    /// Between Play and Stop (or the end of a one-shot cycle).
    bool IsEmitting() const { return m_Emitting; }

    /// The live particles, for drawing: positions in world space, oldest first.
    const std::vector<Particle>& Particles() const { return m_Particles; }

    /// What it emits.
    const ParticleEmitterDesc& Desc() const { return m_Desc; }
    /// Replaces what it emits; a description out of range is refused with one warning (false).
    bool SetDesc(const ParticleEmitterDesc& desc);
    /// Takes a preset's description ("confetti", "dust", "splash"); an unknown name: one warning (false).
    bool ApplyPreset(std::string_view name);
    /// Plays when created (default true).
    void SetPlayOnCreate(bool play) { m_PlayOnCreate = play; }

    /// Moves the effect on by `dt` seconds; the frame tick calls it with the frame time.
    void Simulate(float dt);

    /// The live particles as squares that face the camera and spin about the view axis.
    void AddSprites(std::vector<SpriteItem>& sprites, const Quat& cameraRotation) const override;

    void OnCreate() override;
    void OnFrame() override;
    /// Joins and leaves the renderer's sprite sources (RenderComponents) as it starts and stops taking part.
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void EnsureSeeded();
    /// Emits up to `count` particles (fewer when the cap is reached).
    void Emit(int count);
    /// A direction inside the cone, in the effect's own space.
    Vec3 ConeDirection();

    ParticleEmitterDesc m_Desc;
    bool m_PlayOnCreate = true;
    int m_RandomSeed = 0;

    std::vector<Particle> m_Particles;
    std::vector<ParticleBurst> m_Bursts; // the description's, in time order
    Random m_Random;
    bool m_Seeded = false;
    bool m_Emitting = false;
    /// seconds into the current cycle
    float m_CycleTime = 0.f;
    size_t m_NextBurst = 0;
    /// the fraction of a particle the steady rate has built up
    float m_RateCarry = 0.f;
};

} // namespace Engine
