#pragma once
// Points the game's analytics at a collector: the service settings record ("ServiceSettings" in content/records/)
// names the address and the upload's limits, and the command line can name another (`race --collector URL`). The
// key the collector asks for is read from the environment (RACE_COLLECTOR_KEY), never from content: it goes in a
// request header only. Plain http:// to 127.0.0.1 is for development (`--collector-plain-http`).

#include "engine/services/CollectorSettings.h"

#include <string>

namespace Engine {
class World;
}

struct CollectorOptions {
    /// the command line's address; empty: the record's
    std::string url;
    /// allow plain http:// to 127.0.0.1
    bool allowLocalHttp = false;
};

class CollectorSetup {
public:
    /// The record the settings come from.
    static constexpr const char* c_RecordName = "ServiceSettings";
    /// The environment variable of the key.
    static constexpr const char* c_KeyVariable = "RACE_COLLECTOR_KEY";

    /// The collector settings for `world` (the record's, then the options' and the environment's).
    static Engine::CollectorSettings Settings(Engine::World& world, const CollectorOptions& options);
    /// Starts sending to the collector when the settings name one.
    static void Connect(Engine::World& world, const CollectorOptions& options);
};
