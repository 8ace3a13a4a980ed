/*
 * Gives a pooled object back to its pool once a delay has run out. Init looks up the world's
 * pooling manager and passes the rest to StartDelay, which stores the pool name, component, reset
 * callback and delay. OnFrame then adds up frame time and calls Recycle when the delay is reached.
 */
#include "framework/managers/DelayedPoolRecycle.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace BaseTemplate::Managers {

ENGINE_REGISTER(DelayedPoolRecycle)

void DelayedPoolRecycle::Reflect(Engine::ClassBuilder<DelayedPoolRecycle>& r) {
    r.Field("m_RecycleDelay", &DelayedPoolRecycle::m_RecycleDelay);
    r.Method("Recycle", &DelayedPoolRecycle::Recycle);
}

void DelayedPoolRecycle::Init(const std::string& _PoolName, std::function<void()> _ResetMethod, float _RecycleDelay) {
    Init(_PoolName, nullptr, std::move(_ResetMethod), _RecycleDelay);
}

void DelayedPoolRecycle::Init(const std::string& _PoolName, Engine::Behaviour* _Component,
                              std::function<void()> _ResetMethod, float _RecycleDelay) {
    PoolingManager* manager = PoolingManager::Instance(GetWorld());
    m_PoolingManager = manager ? manager->Handle<PoolingManager>() : Engine::Ref<PoolingManager>();
    // A delay of zero or less falls back to m_RecycleDelay: with 2 there, passing 0 waits 2,
    // passing 0.5 waits 0.5.
    StartDelay(_PoolName, _RecycleDelay > 0.f ? _RecycleDelay : m_RecycleDelay, _Component, std::move(_ResetMethod));
}

void DelayedPoolRecycle::StartDelay(const std::string& _PoolName, float _RecycleDelay, Engine::Behaviour* _Component,
                                    std::function<void()> _ResetMethod) {
    m_PoolName = _PoolName;
    m_FinalRecycleDelay = _RecycleDelay;
    m_Component = _Component ? _Component->Handle() : Engine::Ref<Engine::Behaviour>();
    m_ResetMethod = std::move(_ResetMethod);
    m_IsDelayRunning = true;
    // Starting again during a running delay replaces its settings and counts from zero.
    m_SpentTime = 0.f;
}

void DelayedPoolRecycle::OnFrame() {
    if (!m_IsDelayRunning) return;
    m_SpentTime += GetTime().deltaTime;
    if (m_SpentTime >= m_FinalRecycleDelay) {
        // Cleared first, so the next frame does not recycle again.
        m_IsDelayRunning = false;
        Recycle();
    }
}

void DelayedPoolRecycle::Recycle() {
    // Runs before the object goes back, and even when no manager is found.
    if (m_ResetMethod) m_ResetMethod();
    PoolingManager* manager = m_PoolingManager.Get();
    if (!manager) {
        // StartDelay before any Init, or the manager went with its scene: nothing to give the object back to.
        Engine::Log::Warning("DelayedPoolRecycle on '{}' has no pooling manager to give it back to pool \"{}\" "
                             "(Init was not called)",
                             Object().Name(), m_PoolName);
        return;
    }
    // A component already gone or being destroyed is not handed over; the whole object is freed
    // instead.
    if (Engine::Behaviour* component = m_Component.Get(); component && !component->IsDestroying())
        manager->FreeComponent(m_PoolName, *component, false);
    else
        manager->FreeInstance(m_PoolName, &Object(), false);
}

} // namespace BaseTemplate::Managers
