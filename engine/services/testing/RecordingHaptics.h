#pragma once
// A Haptics backend for tests: keeps every kind played, in order.

#include "engine/services/Haptics.h"
#include "engine/services/testing/ServiceCallLog.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine::Testing {

class RecordingHaptics final : public Haptics {
public:
    /// Also writes "Haptics.<Kind>" lines to `log` when one is given.
    explicit RecordingHaptics(std::shared_ptr<ServiceCallLog> log = nullptr) : m_Log(std::move(log)) {}

    void Play(HapticKind kind) override {
        played.push_back(kind);
        if (m_Log) m_Log->Add("Haptics." + std::string(HapticKindName(kind)));
    }
    /// How many times `kind` was played.
    int Count(HapticKind kind) const { return static_cast<int>(std::count(played.begin(), played.end(), kind)); }

    /// Every kind played, oldest first.
    std::vector<HapticKind> played;

private:
    std::shared_ptr<ServiceCallLog> m_Log;
};

} // namespace Engine::Testing
