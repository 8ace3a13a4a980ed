#pragma once
// Removes a one-shot effect once it has played: when the ParticleEffect on its own object has stopped emitting
// and its last particle is gone, the whole object goes, or goes back to the pool it came from
// (RunnerBody::SpawnEffect).
//
// Scene files: "ParticleSystemAutoDestroy": {} next to a ParticleEffect that does not loop.

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Behaviour.h"

#include <string>

class ParticleSystemAutoDestroy : public Engine::Behaviour {
    ENGINE_CLASS(ParticleSystemAutoDestroy, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<ParticleSystemAutoDestroy>& r);

    /// the effect on the same object, taken at the first frame
    Engine::Ref<Engine::ParticleEffect> ps;
    /// the PoolingManager pool the object was taken from; empty for a copy of its own
    std::string _pool;

    void OnFirstFrame() override;
    void OnFrame() override;
};
