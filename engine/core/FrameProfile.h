#pragma once
// Where a frame's time goes, for benchmarks and tools: named scopes that add up their own time (the time of a
// scope opened inside another counts for the inner one only). Off by default, when a scope costs one branch; the
// World opens one per behaviour hook (named after the behaviour's class), the physics world one for its step and
// one per query, the renderer one for building and drawing the frame.
//
// Main thread only, like the rest of the engine.

#include <string_view>
#include <unordered_map>

namespace Engine::FrameProfile {

/// Starts (or stops) adding up time; scopes already open when it is switched are not counted.
void Enable(bool on);
bool Enabled();
/// Forgets the totals.
void Reset();
/// Seconds spent in each scope's own code since the last Reset().
const std::unordered_map<std::string_view, double>& Seconds();

/// Times its own lifetime under `name` (a string that outlives the profile, e.g. a class name or a literal).
class Scope {
public:
    explicit Scope(std::string_view name) {
        if (Enabled()) Open(name);
    }
    ~Scope() {
        if (m_Open) Close();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    void Open(std::string_view name);
    void Close();
    bool m_Open = false;
    unsigned m_Generation = 0; // of the Enable() it was opened under
};

} // namespace Engine::FrameProfile
