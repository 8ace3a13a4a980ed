/*
 * Moves and labels the guard according to its current state. Entering a state stamps the time,
 * logs it and updates the label; executing Patrol or Chase steps the object across the horizontal
 * plane. Speeds, waypoints and target come from the StateMachineDemo on the same object, whose
 * transitions in turn read the entry time through SecondsInState.
 */
#include "framework/demo/GuardStates.h"

#include "framework/demo/StateMachineDemo.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/MeshText.h"

namespace BaseTemplate::Demo {

ENGINE_REGISTER(PatrolState)
ENGINE_REGISTER(ChaseState)
ENGINE_REGISTER(RestState)

void GuardState::OnEnterState() {
    MonoStateMachineState::OnEnterState();
    m_EnteredAt = GetTime().time;
    Engine::Log::Info("State machine demo: frame {}: '{}' enters {}", GetTime().frameCount, Object().Name(),
                      StateName());
    if (Engine::MeshText* label = Object().GetInChildren<Engine::MeshText>()) label->SetText(StateName());
}

float GuardState::SecondsInState() const { return static_cast<float>(GetTime().time - m_EnteredAt); }

StateMachineDemo* GuardState::Demo() const { return Object().Get<StateMachineDemo>(); }

bool GuardState::MoveToward(const Engine::Vec3& point, float speed) {
    const Engine::Vec3 at = Object().Position();
    Engine::Vec3 d = point - at;
    // Height is ignored, so the guard keeps its own and arrives once it is level with the point in
    // x and z.
    d.y = 0.f;
    const float left = glm::length(d);
    const float step = speed * GetTime().deltaTime;
    // With a speed of 0 or more this also takes the zero distance, which the division below could
    // not.
    if (left <= step) {
        Object().SetPosition({point.x, at.y, point.z});
        return true;
    }
    const Engine::Vec3 dir = d / left;
    Object().SetPosition(at + dir * step);
    Object().SetRotation(Engine::LookRotation(dir));
    return false;
}

void PatrolState::OnExecuteState() {
    StateMachineDemo* demo = Demo();
    if (!demo || demo->_waypoints.empty()) return;
    // Keeps the index valid if the list is shorter than before: 4 with 3 waypoints becomes 1.
    m_Waypoint %= static_cast<int>(demo->_waypoints.size());
    const Engine::SceneObject* point = demo->_waypoints[static_cast<size_t>(m_Waypoint)].Get();
    // A waypoint that is gone is passed over, one per call.
    if (!point || MoveToward(point->Position(), demo->_patrolSpeed))
        m_Waypoint = (m_Waypoint + 1) % static_cast<int>(demo->_waypoints.size());
}

void ChaseState::OnExecuteState() {
    StateMachineDemo* demo = Demo();
    if (!demo) return;
    if (const Engine::SceneObject* target = demo->_target.Get()) MoveToward(target->Position(), demo->_chaseSpeed);
}

} // namespace BaseTemplate::Demo
