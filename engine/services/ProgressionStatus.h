#pragma once
// The status of a progression event, shared by ProgressAnalytics and PublisherSdk. The numbers are what both
// services receive: Start = 1, Complete = 2, Fail = 3.

#include <string_view>

namespace Engine {

enum class ProgressionStatus { START = 1, COMPLETE = 2, FAIL = 3 };

/// "Start", "Complete" or "Fail" (for the event log and recordings).
inline std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::START:
        return "Start";
    case ProgressionStatus::COMPLETE:
        return "Complete";
    case ProgressionStatus::FAIL:
        return "Fail";
    }
    return "Unknown";
}

} // namespace Engine
