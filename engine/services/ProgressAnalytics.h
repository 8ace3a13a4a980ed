#pragma once
// The progression analytics service, which also carries the remote configuration (values the studio can change
// without a new build, such as the banned level lists). The game manager reports level start, completion and
// failure here; `Remote` initialises it, waits for the configuration to be ready and reads its values.
// Reached through Services::Of(world).GetProgressAnalytics(). Calls are fire and forget.

#include "engine/services/ProgressionStatus.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class ProgressAnalytics {
public:
    virtual ~ProgressAnalytics() = default;
    /// Starts the service; the remote configuration is fetched from here on. Calling it again does nothing more.
    virtual void Initialize() = 0;
    /// A progression event with a status and two name parts, e.g. (START, "world1", "Level_3").
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view part1, std::string_view part2) = 0;
    /// True once the remote configuration has arrived (never before Initialize).
    virtual bool IsRemoteConfigReady() const = 0;
    /// The remote configuration's text under `key`, or none when it has no value for that key (or is not ready).
    /// The text is untrusted: any length, any bytes.
    virtual std::optional<std::string> RemoteConfigString(std::string_view key) const = 0;
};

} // namespace Engine
