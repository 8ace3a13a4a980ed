#include "framework/managers/GlobalStateManager.h"

namespace BaseTemplate::Managers {

ENGINE_REGISTER(GlobalStateManager)

void GlobalStateManager::Reflect(Engine::ClassBuilder<GlobalStateManager>& r) {
    r.Field("StartState", &GlobalStateManager::StartState);
}

void GlobalStateManager::Init() { ChangeGameState(StartState); }

void GlobalStateManager::ChangeGameState(GameState _GameState) {
    if (_GameState == m_CurrentGameState) return;
    // Set before anyone hears of it, so subscribers read the new state.
    m_CurrentGameState = _GameState;
    OnGameStateChanged.Invoke(_GameState);
}

} // namespace BaseTemplate::Managers
