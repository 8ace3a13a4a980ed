#pragma once
// An EventAnalytics for tests: keeps every call. It keeps the API key it was given so a test can check which
// key the game passed; like every backend it never writes the key to a log (the call log says only whether one
// was given).

#include "engine/services/EventAnalytics.h"
#include "engine/services/testing/ServiceCallLog.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine::Testing {

class RecordingEventAnalytics final : public EventAnalytics {
public:
    struct Event {
        std::string name;
        EventProperties properties;
        bool operator==(const Event&) const = default;
    };

    /// Also writes "EventAnalytics.<call> ..." lines to `log` when one is given.
    explicit RecordingEventAnalytics(std::shared_ptr<ServiceCallLog> log = nullptr) : m_Log(std::move(log)) {}

    void SetLogging(bool enabled) override {
        loggingCalls.push_back(enabled);
        if (m_Log) m_Log->Add(std::string("EventAnalytics.SetLogging ") + (enabled ? "true" : "false"));
    }
    void Initialize(std::string_view key) override {
        apiKeys.emplace_back(key);
        if (m_Log) m_Log->Add(std::string("EventAnalytics.Initialize ") + (key.empty() ? "no key" : "key set"));
    }
    void LogEvent(std::string_view name, const EventProperties& properties) override {
        events.push_back({std::string(name), properties});
        if (m_Log) {
            nlohmann::json props = nlohmann::json::object();
            for (const auto& [k, v] : properties)
                props[k] = v;
            m_Log->Add("EventAnalytics.LogEvent " + std::string(name) + " " +
                       props.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
    }

    /// The values given to SetLogging, in order.
    std::vector<bool> loggingCalls;
    /// The keys given to Initialize, in order.
    std::vector<std::string> apiKeys;
    std::vector<Event> events;

private:
    std::shared_ptr<ServiceCallLog> m_Log;
};

} // namespace Engine::Testing
