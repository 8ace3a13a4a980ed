/*
 * Builds the guard's state machine: OnCreate registers three states by name and adds the
 * conditions that lead from Patrol to Chase, to Rest and back to Patrol, and the first frame
 * starts Patrol. The conditions read the tuning fields each time they run, so a changed value
 * counts from the next check.
 */
#include "framework/demo/StateMachineDemo.h"

#include "framework/ai/StateMachine.h"
#include "framework/demo/GuardStates.h"

#include "engine/core/Log.h"

#include <limits>

namespace BaseTemplate::Demo {

ENGINE_REGISTER(StateMachineDemo)

void StateMachineDemo::Reflect(Engine::ClassBuilder<StateMachineDemo>& r) {
    r.Field("_waypoints", &StateMachineDemo::_waypoints);
    r.Field("_target", &StateMachineDemo::_target);
    r.Field("_patrolSpeed", &StateMachineDemo::_patrolSpeed).Range(0.0, 50.0);
    r.Field("_chaseSpeed", &StateMachineDemo::_chaseSpeed).Range(0.0, 50.0);
    r.Field("_sightRadius", &StateMachineDemo::_sightRadius).Range(0.0, 100.0);
    r.Field("_catchRadius", &StateMachineDemo::_catchRadius).Range(0.0, 100.0);
    r.Field("_chaseSeconds", &StateMachineDemo::_chaseSeconds).Range(0.0, 60.0);
    r.Field("_restSeconds", &StateMachineDemo::_restSeconds).Range(0.0, 60.0);
    r.Field("_lookAgainSeconds", &StateMachineDemo::_lookAgainSeconds).Range(0.0, 60.0);
}

float StateMachineDemo::DistanceToTarget() const {
    const Engine::SceneObject* target = _target.Get();
    // With no target, the largest float fails the sight and catch tests and ends a chase under way
    // as out of range.
    if (!target) return std::numeric_limits<float>::max();
    Engine::Vec3 d = target->Position() - Object().Position();
    // Height is ignored, as in the states' movement: an offset of (3, 10, 4) counts as 5.
    d.y = 0.f;
    return glm::length(d);
}

void StateMachineDemo::OnCreate() {
    AI::StateMachine* machine = Object().Get<AI::StateMachine>();
    // A machine already on the object is used; one is added only when there is none.
    if (!machine) machine = Object().AddBehaviour<AI::StateMachine>();
    m_Machine = machine->Handle<AI::StateMachine>();
    if (!_target) Engine::Log::Warning("StateMachineDemo on '{}': no target; the guard only patrols", Object().Name());
    PatrolState* patrol = machine->RegisterState<PatrolState>("Patrol");
    ChaseState* chase = machine->RegisterState<ChaseState>("Chase");
    RestState* rest = machine->RegisterState<RestState>("Rest");
    // The conditions below call through these raw pointers, so none is added unless all three
    // states exist.
    if (!patrol || !chase || !rest) return;
    // Back on its beat, the guard walks a moment before it looks out again.
    patrol->AddTransition("Chase", [this, patrol](AI::IState&) {
        return patrol->SecondsInState() >= _lookAgainSeconds && DistanceToTarget() <= _sightRadius;
    });
    chase->AddTransition("Rest", [this](AI::IState&) { return DistanceToTarget() <= _catchRadius; });
    // The second way into Rest is giving up, on time or on distance. With a sight radius of 5 the
    // chase starts within 5 but is dropped only beyond 10, so a target hovering at the edge of
    // sight does not end it at once.
    chase->AddTransition("Rest", [this, chase](AI::IState&) {
        return chase->SecondsInState() >= _chaseSeconds || DistanceToTarget() > 2.f * _sightRadius;
    });
    rest->AddTransition("Patrol", [this, rest](AI::IState&) { return rest->SecondsInState() >= _restSeconds; });
}

void StateMachineDemo::OnFirstFrame() {
    // "Patrol" must already be registered under this exact name, which OnCreate does.
    if (AI::StateMachine* machine = m_Machine.Get()) machine->ChangeState("Patrol");
}

} // namespace BaseTemplate::Demo
