#pragma once
// The wall clock as the game sees it. A fixed clock (headless runs with a seed) starts at a set instant and
// advances with the world's unscaled time, so that every run plays out the same.

#include <cstdint>
#include <optional>

namespace Engine {

class WallClock {
public:
    /// Milliseconds since the Unix epoch.
    int64_t NowMs() const;
    /// The millisecond part (0–999) of the current wall-clock time.
    int Millisecond() const { return static_cast<int>(NowMs() % 1000); }
    /// Milliseconds since the system started (or since the fixed clock's start).
    int64_t TickCountMs() const;

    /// Makes the clock fixed: it reads `startMs` at world time 0 and advances with `unscaledSeconds`.
    void SetFixed(int64_t startMs) { m_FixedStartMs = startMs; }
    bool IsFixed() const { return m_FixedStartMs.has_value(); }
    /// Called by the world each frame with its unscaled time.
    void Advance(double unscaledSeconds) { m_Unscaled = unscaledSeconds; }

private:
    std::optional<int64_t> m_FixedStartMs;
    double m_Unscaled = 0.0;
};

} // namespace Engine
