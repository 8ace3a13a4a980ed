#pragma once
// One readable line per call that the recording services receive, shared by all of them, so that a test can
// check the order of calls across services, e.g.
//   "ProgressAnalytics.ProgressionEvent Start world1 Level_1", "PublisherSdk.ProgressionEvent Start Level 1 0",
//   "EventAnalytics.LogEvent Level_Start {\"Level_Number\":1}", "Haptics.Success".
// Queries (remote configuration ready, remote values) are counted by each fake but not written here: games poll
// them every frame.

#include <string>
#include <vector>

namespace Engine::Testing {

struct ServiceCallLog {
    std::vector<std::string> lines;

    void Add(std::string line) { lines.push_back(std::move(line)); }
    /// Lines that start with `prefix`, in order.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    void Clear() { lines.clear(); }
};

} // namespace Engine::Testing
