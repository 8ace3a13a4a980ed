#pragma once
// The publisher's analytics: design events (a name and a number) and progression events (a status, a level name
// and a score). One shared instance per game, reached through Services::Of(world).GetPublisherSdk().
// Calls are fire and forget.

#include "engine/services/ProgressionStatus.h"

#include <string_view>

namespace Engine {

class PublisherSdk {
public:
    virtual ~PublisherSdk() = default;
    /// A design event, e.g. ("GameLaunched", 0).
    virtual void DesignEvent(std::string_view name, float value) = 0;
    /// A progression event, e.g. (COMPLETE, "Level 3", 0).
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression, int score) = 0;
};

} // namespace Engine
