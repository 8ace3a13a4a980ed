#pragma once
// The event analytics service: named events with a map of properties ("Level_Start" with "Level_Number" = 3).
// One shared instance per game, reached through Services::Of(world).GetEventAnalytics(). The API key it is
// initialised with is a secret: no backend may log it, write it to a file or show it.

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>

namespace Engine {

/// Properties of one event: name → value (numbers, text or true/false).
using EventProperties = std::map<std::string, nlohmann::json, std::less<>>;

class EventAnalytics {
public:
    virtual ~EventAnalytics() = default;
    /// Switches the service's own logging of what it sends on or off (off at first).
    virtual void SetLogging(bool enabled) = 0;
    /// Starts the service with its API key (a secret; an empty key leaves the service unable to send).
    virtual void Initialize(std::string_view apiKey) = 0;
    /// Sends one named event with its properties.
    virtual void LogEvent(std::string_view name, const EventProperties& properties) = 0;
};

} // namespace Engine
