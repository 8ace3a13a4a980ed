/*
 * Restarts a set of particle effects when the game state changes to SUCCESS. OnFirstFrame adds a
 * listener to the state manager and that listener calls Celebrate, which is also registered by
 * name.
 */
#include "game/race/WinConfetti.h"

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "framework/managers/GlobalStateManager.h"

ENGINE_REGISTER(WinConfetti)

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

void WinConfetti::Reflect(Engine::ClassBuilder<WinConfetti>& r) {
    r.Field("_effects", &WinConfetti::_effects);
    r.Method("Celebrate", &WinConfetti::Celebrate);
}

void WinConfetti::OnFirstFrame() {
    GlobalStateManager* gsm = GlobalStateManager::Instance(GetWorld());
    if (!gsm) return; // the singleton lookup has said what is missing
    // The listener goes with this behaviour.
    gsm->OnGameStateChanged.AddListener(*this, [this](GameState state) {
        if (state == GameState::SUCCESS) Celebrate();
    });
}

void WinConfetti::Celebrate() {
    for (const Engine::Ref<Engine::ParticleEffect>& effect : _effects) {
        Engine::ParticleEffect* e = effect.Get();
        if (!e) continue;
        // Clearing first makes a repeated win start from an empty effect instead of adding to
        // particles still in the air.
        e->Clear();
        e->Play();
    }
}
