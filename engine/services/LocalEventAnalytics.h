#pragma once
// The default EventAnalytics: events go to the local event log, and, with its logging on, to the game's log at
// information level too. The API key is kept only to know whether one was given: the log and the event log say
// "key set" or "no key", never the key.

#include "engine/services/EventAnalytics.h"
#include "engine/services/LocalEventLog.h"

#include <memory>

namespace Engine {

class LocalEventAnalytics final : public EventAnalytics {
public:
    /// Writes to `log`.
    explicit LocalEventAnalytics(std::shared_ptr<LocalEventLog> log) : m_Log(std::move(log)) {}

    void SetLogging(bool enabled) override { m_Logging = enabled; }
    void Initialize(std::string_view apiKey) override;
    void LogEvent(std::string_view name, const EventProperties& properties) override;

    /// True once Initialize was given a non-empty key.
    bool HasKey() const { return !m_ApiKey.empty(); }

private:
    std::shared_ptr<LocalEventLog> m_Log;
    std::string m_ApiKey; // secret: never logged, written or shown
    bool m_Logging = false;
    bool m_Initialized = false;
    bool m_WarnedEarlyEvent = false;
};

} // namespace Engine
