#include "framework/managers/GameManager.h"

namespace BaseTemplate::Managers {

ENGINE_REGISTER(GameManager)

void GameManager::HandleSuccess() {
    const int level = CurrentLevel();
    // Stored and written to disk at once by the leveling manager. The last level number stays the last.
    SetCurrentLevel(level == INT_MAX ? level : level + 1);
    GameManagerBase::HandleSuccess();
}

} // namespace BaseTemplate::Managers
