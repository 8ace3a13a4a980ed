#pragma once
// The game's analytics service settings as a designer record: where the collector is and the limits of the upload.
// The key the collector asks for is not here: content ships with the game, a key must not (the game takes it
// from the player's machine, see the README).
//
// Record files: {"class": "ServiceSettings", "fields": {"_collectorUrl": "", "_timeoutMs": 5000, ...}}

#include "engine/scene/Record.h"
#include "engine/services/CollectorSettings.h"

namespace Engine {

class ServiceSettings : public Record {
    ENGINE_CLASS(ServiceSettings, Record)
public:
    static void Reflect(ClassBuilder<ServiceSettings>& r);

    /// the collector's base address (https://…); empty: the events stay on the device
    std::string _collectorUrl;
    /// milliseconds, > 0: one request's time limit
    int _timeoutMs = 5000;
    /// milliseconds, > 0: connecting's time limit
    int _connectTimeoutMs = 3000;
    /// events per batch, ≥ 1
    int _batchEvents = 200;
    /// events waiting at most while offline, ≥ 1
    int _queueEvents = 20000;
    /// seconds before the first retry, > 0
    float _retryFirstSeconds = 1.f;
    /// seconds between retries at most
    float _retryMaxSeconds = 60.f;
    /// seconds between looks at the event log
    float _pollSeconds = 2.f;
    /// seconds the last upload may take at quit
    float _quitWaitSeconds = 1.f;

    /// The settings these fields make (no key, HTTPS only).
    CollectorSettings ToCollectorSettings() const;
};

} // namespace Engine
