/*
 * Stores the arguments of each call in public vectors for a test to read back and, when given a
 * log, adds a text line there too. Fakes that share one log thereby show the order of calls
 * between them.
 */
#pragma once
// A PublisherSdk for tests: keeps every call.

#include "engine/services/PublisherSdk.h"
#include "engine/services/testing/ServiceCallLog.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

namespace Engine::Testing {

class RecordingPublisherSdk final : public PublisherSdk {
public:
    struct Design {
        std::string name;
        float value;
        // Lets a test compare whole vectors of events; value must match exactly, with no
        // tolerance.
        bool operator==(const Design&) const = default;
    };
    struct Progression {
        ProgressionStatus status;
        std::string progression;
        int score;
        bool operator==(const Progression&) const = default;
    };

    /// Also writes "PublisherSdk.<call> ..." lines to `log` when one is given.
    explicit RecordingPublisherSdk(std::shared_ptr<ServiceCallLog> log = nullptr) : m_Log(std::move(log)) {}

    void DesignEvent(std::string_view name, float value) override {
        // Copies the name, since a string_view may not outlive the call.
        designEvents.push_back({std::string(name), value});
        if (m_Log) m_Log->Add(fmt::format("PublisherSdk.DesignEvent {} {}", name, value));
    }
    void ProgressionEvent(ProgressionStatus status, std::string_view progression, int score) override {
        progressions.push_back({status, std::string(progression), score});
        if (m_Log)
            m_Log->Add(fmt::format("PublisherSdk.ProgressionEvent {} {} {}", ProgressionStatusName(status), progression,
                                   score));
    }

    // Each list keeps only its own order; how design and progression events interleave shows only
    // in the log.
    std::vector<Design> designEvents;
    std::vector<Progression> progressions;

private:
    std::shared_ptr<ServiceCallLog> m_Log;
};

} // namespace Engine::Testing
