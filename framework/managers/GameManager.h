#pragma once
// The game manager of the level scenes: on a win it moves the stored level number on before the success view
// shows, so the success analytics report the level just won and everything after sees the next one.
//
// Scene files: "GameManager": {"EventAnalyticsKey": "", "m_UsingVirtualCameras": true}

#include "framework/managers/GameManagerBase.h"

namespace BaseTemplate::Managers {

class GameManager : public GameManagerBase<GameManager> {
    ENGINE_CLASS(GameManager, GameManagerBase<GameManager>)
public:
    void HandleSuccess() override;
};

} // namespace BaseTemplate::Managers
