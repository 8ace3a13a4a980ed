#pragma once
// The default PublisherSdk: every event goes to the local event log.

#include "engine/services/LocalEventLog.h"
#include "engine/services/PublisherSdk.h"

#include <memory>

namespace Engine {

class LocalPublisherSdk final : public PublisherSdk {
public:
    /// Writes to `log`.
    explicit LocalPublisherSdk(std::shared_ptr<LocalEventLog> log) : m_Log(std::move(log)) {}

    void DesignEvent(std::string_view name, float value) override;
    void ProgressionEvent(ProgressionStatus status, std::string_view progression, int score) override;

private:
    std::shared_ptr<LocalEventLog> m_Log;
};

} // namespace Engine
