#pragma once
// Owner of the game's coarse state (main menu, game, success, failure), one per scene. Every change is announced
// through OnGameStateChanged; the game manager is the subscriber that turns changes into views, level bookkeeping
// and analytics.
//
// Scene files: "GlobalStateManager": {"StartState": "MAIN_MENU"}

#include "engine/ui/UiEvent.h"
#include "framework/behaviours/MonoSingleton.h"
#include "framework/managers/GameState.h"

namespace BaseTemplate::Managers {

class GlobalStateManager : public Behaviours::MonoSingleton<GlobalStateManager> {
    ENGINE_CLASS(GlobalStateManager, Behaviours::MonoSingleton<GlobalStateManager>)
public:
    static void Reflect(Engine::ClassBuilder<GlobalStateManager>& r);

    /// Raised with the new state after every change (subscribers read the new CurrentGameState).
    Engine::UiEvent<GameState> OnGameStateChanged;
    /// The state Init() moves to; set per scene by the designer.
    GameState StartState = GameState::MAIN_MENU;

    /// Moves to StartState (no event when that is the current state, MAIN_MENU at creation).
    void Init();
    /// The only way the state changes; a change to the current state is ignored.
    void ChangeGameState(GameState _GameState);
    GameState CurrentGameState() const { return m_CurrentGameState; }

private:
    GameState m_CurrentGameState = GameState::MAIN_MENU;
};

} // namespace BaseTemplate::Managers
