#pragma once
// Destroys its object after a delay: counting starts at the creation hook (m_IsAutoInit) or at Init, every frame
// tick adds the frame time, and the first frame tick that finds the count at the delay destroys the object.
//
// Scene files: "DelayedDestroy": {"m_DestroyDelay": 3, "m_IsAutoInit": true}

#include "engine/core/Behaviour.h"

namespace BaseTemplate::Utils {

class DelayedDestroy : public Engine::Behaviour {
    ENGINE_CLASS(DelayedDestroy, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<DelayedDestroy>& r);
    void OnCreate() override;
    void OnFrame() override;

    /// Starts (or restarts) the countdown with m_DestroyDelay, automatic start or not.
    void Init();
    /// Starts (or restarts) the countdown with `_DestroyDelay` seconds.
    void Init(float _DestroyDelay);
    /// Sets the delay and clears the counted time, without starting or stopping the countdown.
    void SetTimers(float _DestroyDelay);

    bool IsCounting() const { return m_IsInit; }

private:
    float m_DestroyDelay = 3.f;
    bool m_IsAutoInit = true;
    float m_DestroyTime = 0.f;
    float m_TimeSpent = 0.f;
    bool m_IsInit = false;
};

} // namespace BaseTemplate::Utils
