#pragma once
// Where a usage-recording analytics service would be started with its key. The game ships without one: the
// behaviour does nothing and the key is not read.
//
// Scene files: "SessionRecorderSetup": {"key": ""}

#include "engine/core/Behaviour.h"

#include <string>

class SessionRecorderSetup : public Engine::Behaviour {
    ENGINE_CLASS(SessionRecorderSetup, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<SessionRecorderSetup>& r);

    void OnFirstFrame() override {}

    /// The recording service's key (a secret: never logged).
    std::string key;
};
