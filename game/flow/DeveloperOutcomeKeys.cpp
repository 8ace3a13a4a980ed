/*
 * Turns a key press into a level outcome. Each frame OnFrame filters from cheap to specific: the
 * build kind, the two keys, then the state manager and its current state, and only a press that
 * passes them all changes the state.
 */
#include "game/flow/DeveloperOutcomeKeys.h"

#include "engine/core/World.h"
#include "framework/managers/GlobalStateManager.h"

ENGINE_REGISTER(DeveloperOutcomeKeys)

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

void DeveloperOutcomeKeys::Reflect(Engine::ClassBuilder<DeveloperOutcomeKeys>& r) {
    r.Field("successKey", &DeveloperOutcomeKeys::successKey);
    r.Field("failureKey", &DeveloperOutcomeKeys::failureKey);
}

void DeveloperOutcomeKeys::OnFrame() {
    Engine::World& world = GetWorld();
    if (!world.Desc().development) return;
    const Engine::Input& input = world.GetInput();
    const bool win = input.KeyDown(successKey);
    const bool lose = input.KeyDown(failureKey);
    if (!win && !lose) return;
    GlobalStateManager* states = GlobalStateManager::Instance(world);
    // A missing manager counts like any state other than GAME: the press is dropped, not kept for
    // later.
    if (!states || states->CurrentGameState() != GameState::GAME) return;
    // Both in one frame: the win, as a race would give it.
    states->ChangeGameState(win ? GameState::SUCCESS : GameState::FAILURE);
}
