/*
 * Answers time queries from the system's clocks or, once fixed, from the world's unscaled time in
 * whole milliseconds.
 */
#include "engine/core/WallClock.h"

#include <chrono>

namespace Engine {

int64_t WallClock::NowMs() const {
    if (m_FixedStartMs) return *m_FixedStartMs + static_cast<int64_t>(m_Unscaled * 1000.0);
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::TickCountMs() const {
    if (m_FixedStartMs) return static_cast<int64_t>(m_Unscaled * 1000.0);
    using namespace std::chrono;
    // Steady, so a change of the system date cannot turn it back.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace Engine
