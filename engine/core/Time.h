#pragma once
// The world's clocks for one frame. Game time is scaled by the time scale; real time is not.

#include <cstdint>

namespace Engine {

struct Time {
    /// seconds; scaled frame time (inside a physics tick: the fixed step)
    float deltaTime = 0.f;
    /// seconds; frame time before the time scale
    float unscaledDeltaTime = 0.f;
    /// seconds; the physics step
    float fixedDeltaTime = 0.02f;
    /// seconds; the longest frame time counted, longer frames are cut to it
    float maximumDeltaTime = 1.f / 3.f;
    /// ≥ 0; 1 = normal speed, 0 = paused
    float timeScale = 1.f;
    /// seconds of game time since the world started
    double time = 0.0;
    /// seconds of game time at the start of the current physics tick
    double fixedTime = 0.0;
    /// seconds of unscaled time since the world started
    double unscaledTime = 0.0;
    /// seconds of real time since start (the same as unscaledTime; kept for readability at call sites)
    double realtimeSinceStartup = 0.0;
    /// frames completed so far
    int64_t frameCount = 0;
    /// true while physics ticks run
    bool inPhysicsTick = false;
};

} // namespace Engine
