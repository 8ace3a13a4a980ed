/*
 * Turns each call into one record of the event log: Initialize notes whether a key came, LogEvent
 * the name and its properties. SetLogging affects only the extra lines in the game's log.
 */
#include "engine/services/LocalEventAnalytics.h"

#include "engine/core/Log.h"

namespace Engine {

void LocalEventAnalytics::Initialize(std::string_view apiKey) {
    m_ApiKey = std::string(apiKey);
    m_Initialized = true;
    const char* keyState = HasKey() ? "key set" : "no key";
    m_Log->Write("EventAnalytics", "Initialize", {{"key", keyState}});
    if (!HasKey())
        Log::Warning("EventAnalytics: initialised without an API key");
    else if (m_Logging)
        Log::Info("EventAnalytics: initialised (key set)");
}

void LocalEventAnalytics::LogEvent(std::string_view name, const EventProperties& properties) {
    // An early event is still recorded; the warning about it comes only once.
    if (!m_Initialized && !m_WarnedEarlyEvent) {
        m_WarnedEarlyEvent = true;
        Log::Warning("EventAnalytics: event '{}' logged before the service was initialised", name);
    }
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties)
        props[key] = value;
    if (m_Logging)
        Log::Info("EventAnalytics: {} {}", name,
                  props.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Moves props away, so this has to come after the dump above.
    m_Log->Write("EventAnalytics", "LogEvent", {{"name", std::string(name)}, {"properties", std::move(props)}});
}

} // namespace Engine
