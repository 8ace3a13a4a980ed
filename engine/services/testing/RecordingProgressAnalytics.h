#pragma once
// A ProgressAnalytics for tests: keeps every call; the test decides when the remote configuration is ready and
// what it holds.

#include "engine/services/ProgressAnalytics.h"
#include "engine/services/testing/ServiceCallLog.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine::Testing {

class RecordingProgressAnalytics final : public ProgressAnalytics {
public:
    struct Progression {
        ProgressionStatus status;
        std::string part1;
        std::string part2;
        bool operator==(const Progression&) const = default;
    };

    /// Also writes "ProgressAnalytics.<call> ..." lines to `log` when one is given.
    explicit RecordingProgressAnalytics(std::shared_ptr<ServiceCallLog> log = nullptr) : m_Log(std::move(log)) {}

    void Initialize() override {
        ++initializeCalls;
        if (m_Log) m_Log->Add("ProgressAnalytics.Initialize");
    }
    void ProgressionEvent(ProgressionStatus status, std::string_view part1, std::string_view part2) override {
        progressions.push_back({status, std::string(part1), std::string(part2)});
        if (m_Log)
            m_Log->Add("ProgressAnalytics.ProgressionEvent " + std::string(ProgressionStatusName(status)) + " " +
                       std::string(part1) + " " + std::string(part2));
    }
    bool IsRemoteConfigReady() const override {
        ++readyQueries;
        return remoteReady;
    }
    std::optional<std::string> RemoteConfigString(std::string_view key) const override {
        remoteQueries.emplace_back(key);
        if (!remoteReady) return std::nullopt;
        auto it = remoteValues.find(std::string(key));
        if (it == remoteValues.end()) return std::nullopt;
        return it->second;
    }

    // -- set by the test --
    /// What IsRemoteConfigReady answers.
    bool remoteReady = false;
    /// What RemoteConfigString answers once ready (missing keys have no value).
    std::map<std::string, std::string> remoteValues;

    // -- recorded --
    int initializeCalls = 0;
    std::vector<Progression> progressions;
    mutable int readyQueries = 0;
    /// Keys asked of RemoteConfigString, in order.
    mutable std::vector<std::string> remoteQueries;

private:
    std::shared_ptr<ServiceCallLog> m_Log;
};

} // namespace Engine::Testing
