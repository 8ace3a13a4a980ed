/*
 * Waits for the ParticleEffect on its own object to finish, then hands the object back to its pool
 * or destroys it.
 */
#include "game/race/ParticleSystemAutoDestroy.h"

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/World.h"
#include "framework/managers/PoolingManager.h"

ENGINE_REGISTER(ParticleSystemAutoDestroy)

void ParticleSystemAutoDestroy::Reflect(Engine::ClassBuilder<ParticleSystemAutoDestroy>& r) {
    r.Field("ps", &ParticleSystemAutoDestroy::ps).ReadOnly();
}

void ParticleSystemAutoDestroy::OnFirstFrame() {
    auto* effect = Get<Engine::ParticleEffect>();
    if (!effect) {
        Engine::Log::Warning("ParticleSystemAutoDestroy '{}': no ParticleEffect on its object; it stays",
                             Object().Name());
        return;
    }
    ps = effect->Handle<Engine::ParticleEffect>();
}

void ParticleSystemAutoDestroy::OnFrame() {
    // Without an effect the handle stays empty and the object is left alone.
    if (!ps || ps->IsAlive()) return;
    if (!_pool.empty())
        if (auto* pools = BaseTemplate::Managers::PoolingManager::Instance(GetWorld())) {
            // Returns at once so that a pooled object is not destroyed as well; without a
            // PoolingManager it is destroyed after all.
            pools->FreeInstance(_pool, &Object(), true);
            return;
        }
    GetWorld().Destroy(&Object());
}
