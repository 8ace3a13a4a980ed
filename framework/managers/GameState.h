#pragma once
// The game's coarse state. It changes only through GlobalStateManager::ChangeGameState.

#include "engine/core/Reflection.h"

#include <cstdint>

namespace BaseTemplate::Managers {

enum class GameState : int32_t { MAIN_MENU = 0, GAME = 1, SUCCESS = 2, FAILURE = 3 };

} // namespace BaseTemplate::Managers

ENGINE_ENUM_NAMES(BaseTemplate::Managers::GameState, "MAIN_MENU", "GAME", "SUCCESS", "FAILURE")
