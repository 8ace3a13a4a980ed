/*
 * Adds up frame time towards a delay and asks the World to destroy the object once it is reached,
 * counting only while m_IsInit is set.
 */
#include "framework/utils/DelayedDestroy.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace BaseTemplate::Utils {

ENGINE_REGISTER(DelayedDestroy)

void DelayedDestroy::Reflect(Engine::ClassBuilder<DelayedDestroy>& r) {
    r.Field("m_DestroyDelay", &DelayedDestroy::m_DestroyDelay);
    r.Field("m_IsAutoInit", &DelayedDestroy::m_IsAutoInit);
    // Init is overloaded, so the cast picks the form without arguments.
    r.Method("Init", static_cast<void (DelayedDestroy::*)()>(&DelayedDestroy::Init));
}

void DelayedDestroy::OnCreate() {
    if (m_IsAutoInit) Init();
}

void DelayedDestroy::Init() { Init(m_DestroyDelay); }

void DelayedDestroy::Init(float _DestroyDelay) {
    m_DestroyTime = _DestroyDelay;
    m_TimeSpent = 0.f;
    m_IsInit = true;
}

void DelayedDestroy::SetTimers(float _DestroyDelay) {
    m_DestroyTime = _DestroyDelay;
    m_TimeSpent = 0.f;
}

void DelayedDestroy::OnFrame() {
    if (!m_IsInit) return;
    // Tested before adding, so the frame that fills the count does not destroy yet; a delay of 0
    // destroys on the first counted frame.
    if (m_DestroyTime > m_TimeSpent) {
        m_TimeSpent += GetTime().deltaTime;
        return;
    }
    m_IsInit = false;
    GetWorld().Destroy(&Object());
}

} // namespace BaseTemplate::Utils
