#pragma once
// Developer keys that end the level while it is being played (GAME), in development builds only, until the race
// decides the outcome itself: S wins it, F loses it, through GlobalStateManager::ChangeGameState like the race
// will. In the main menu and on the result views the keys do nothing.
//
// Scene files: "DeveloperOutcomeKeys": {"successKey": "S", "failureKey": "F"}

#include "engine/core/Behaviour.h"

#include <string>

class DeveloperOutcomeKeys : public Engine::Behaviour {
    ENGINE_CLASS(DeveloperOutcomeKeys, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<DeveloperOutcomeKeys>& r);

    void OnFrame() override;

    /// Key names as the input reads them ("A".."Z", "0".."9", "F1"...).
    std::string successKey = "S";
    std::string failureKey = "F";
};
