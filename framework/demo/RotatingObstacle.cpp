/*
 * Places a pooled object at random in a disc, spins it each frame and gives DelayedPoolRecycle the
 * callback that resets it. Init has to be called each time the object is taken from the pool, as
 * it picks the new place and starts the return.
 */
#include "framework/demo/RotatingObstacle.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace BaseTemplate::Demo {

ENGINE_REGISTER(RotatingObstacle)

void RotatingObstacle::Reflect(Engine::ClassBuilder<RotatingObstacle>& r) {
    r.Field("m_Recycle", &RotatingObstacle::m_Recycle);
    r.Field("m_RotatingSpeed", &RotatingObstacle::m_RotatingSpeed);
    r.Field("m_SpawnCenter", &RotatingObstacle::m_SpawnCenter);
    r.Field("m_SpawnRadius", &RotatingObstacle::m_SpawnRadius);
}

void RotatingObstacle::Init(const std::string& _PoolName) {
    m_UnitCirclePosition = GetRandom().InsideUnitCircle();
    const Engine::Vec2 p = m_SpawnCenter + m_UnitCirclePosition * m_SpawnRadius;
    Object().SetPosition({p.x, 0.5f, p.y});
    Managers::DelayedPoolRecycle* recycle = m_Recycle.Get();
    // Falls back to a lookup when the scene's reference is empty or gone.
    if (!recycle) recycle = Get<Managers::DelayedPoolRecycle>();
    if (!recycle) {
        Engine::Log::Warning("RotatingObstacle '{}' has no DelayedPoolRecycle; it stays out", Object().Name());
        return;
    }
    // The callback captures `this`, so it must not run after this behaviour is destroyed.
    recycle->Init(
        _PoolName, this, [this] { ResetValues(); }, -1.f);
}

void RotatingObstacle::OnFrame() {
    Engine::SceneObject& self = Object();
    // Multiplying on the right turns about the object's own y axis; 30 degrees per second over
    // 0.02 s adds 0.6.
    self.SetLocalRotation(self.LocalRotation() *
                          Engine::EulerToQuat({0.f, m_RotatingSpeed * GetTime().deltaTime, 0.f}));
}

void RotatingObstacle::ResetValues() {
    Object().SetLocalRotation(Engine::Quat(1.f, 0.f, 0.f, 0.f));
    Object().SetPosition({0.f, 0.5f, 0.f});
    Engine::Log::Info("Values reset for ROTATING obstacle done.");
}

} // namespace BaseTemplate::Demo
