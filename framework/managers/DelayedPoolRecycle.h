#pragma once
// Gives its pooled object back to its pool after a delay: Init starts the countdown (a delay of 0 or less takes
// m_RecycleDelay, 3 s unless the designer set another), the frame ticks count it, and Recycle runs the reset
// callback and gives the object (or the pooled component) back, without moving it.
//
// Scene files: "DelayedPoolRecycle": {"m_RecycleDelay": 3}

#include "engine/core/Behaviour.h"
#include "framework/managers/PoolingManager.h"

#include <functional>
#include <string>

namespace BaseTemplate::Managers {

class DelayedPoolRecycle : public Engine::Behaviour {
    ENGINE_CLASS(DelayedPoolRecycle, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<DelayedPoolRecycle>& r);
    void OnFrame() override;

    /// Starts the countdown to give the object itself back to `_PoolName`; seconds, ≤ 0 takes m_RecycleDelay.
    void Init(const std::string& _PoolName, std::function<void()> _ResetMethod, float _RecycleDelay);
    /// The same, giving back `_Component` (a behaviour of a pool made for its class).
    void Init(const std::string& _PoolName, Engine::Behaviour* _Component, std::function<void()> _ResetMethod,
              float _RecycleDelay);
    /// Restarts the countdown with exactly these values (the manager is the one an earlier Init found).
    void StartDelay(const std::string& _PoolName, float _RecycleDelay, Engine::Behaviour* _Component,
                    std::function<void()> _ResetMethod);
    /// Gives the object back now.
    void Recycle();

    bool IsDelayRunning() const { return m_IsDelayRunning; }
    /// seconds of the running countdown
    float FinalRecycleDelay() const { return m_FinalRecycleDelay; }

private:
    float m_RecycleDelay = 3.f;
    std::string m_PoolName;
    float m_FinalRecycleDelay = 0.f;
    Engine::Ref<Engine::Behaviour> m_Component;
    std::function<void()> m_ResetMethod;
    Engine::Ref<PoolingManager> m_PoolingManager;
    bool m_IsDelayRunning = false;
    float m_SpentTime = 0.f;
};

} // namespace BaseTemplate::Managers
