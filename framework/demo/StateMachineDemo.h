#pragma once
// The state machine demo: a guard (this object, with a StateMachine) patrols its waypoints; when the target comes
// within _sightRadius it chases it; on a catch (within _catchRadius), or after _chaseSeconds of chasing, or when
// the target gets away beyond twice the sight radius, it rests for _restSeconds and then patrols again (for at
// least _lookAgainSeconds before it can spot the target anew). One
// transition at most per frame tick; every state entered is logged with its frame number (GuardStates.h).
//
// Scene files: "StateMachineDemo": {"_waypoints": [{"object": "Waypoints/W1"}, ...],
//   "_target": {"object": "Target"}, "_patrolSpeed": 3, "_chaseSpeed": 5, "_sightRadius": 4, "_catchRadius": 1,
//   "_chaseSeconds": 4, "_restSeconds": 2, "_lookAgainSeconds": 1}

#include "engine/core/Behaviour.h"
#include "framework/ai/StateMachine.h"

#include <vector>

namespace BaseTemplate::Demo {

class StateMachineDemo : public Engine::Behaviour {
    ENGINE_CLASS(StateMachineDemo, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<StateMachineDemo>& r);

    /// Registers the three states and their transitions on the StateMachine beside it (added when missing).
    void OnCreate() override;
    /// Starts the patrol.
    void OnFirstFrame() override;

    /// World units, flat, from the guard to the target; a very large number without a target.
    float DistanceToTarget() const;

    /// the patrol's points, in order
    std::vector<Engine::Ref<Engine::SceneObject>> _waypoints;
    /// what the guard chases
    Engine::Ref<Engine::SceneObject> _target;
    /// units per second
    float _patrolSpeed = 3.f;
    float _chaseSpeed = 5.f;
    /// world units
    float _sightRadius = 4.f;
    float _catchRadius = 1.f;
    /// seconds
    float _chaseSeconds = 4.f;
    float _restSeconds = 2.f;
    /// seconds the guard patrols before it can spot the target again
    float _lookAgainSeconds = 1.f;

private:
    Engine::Ref<AI::StateMachine> m_Machine;
};

} // namespace BaseTemplate::Demo
