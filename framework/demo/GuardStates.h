#pragma once
// The three states of the state machine demo's guard (StateMachineDemo): it patrols its waypoints, chases the
// target once it comes near, and rests after a catch or a chase that lasted too long. Each state logs the frame
// it is entered on:
//   State machine demo: frame 212: 'Guard' enters Chase
// and shown on the guard's first mesh text below it, when it has one. The states read their numbers and the objects
// they move from the StateMachineDemo beside them.

#include "framework/ai/MonoStateMachineState.h"

namespace BaseTemplate::Demo {

class StateMachineDemo;

/// What every guard state shares: the entry log, the time since entering and the demo it works for.
class GuardState : public AI::MonoStateMachineState {
    ENGINE_CLASS(GuardState, AI::MonoStateMachineState)
public:
    void OnEnterState() override;
    /// Seconds of game time since the state was entered.
    float SecondsInState() const;
    /// The state's name in the log.
    virtual const char* StateName() const = 0;

protected:
    StateMachineDemo* Demo() const;
    /// Moves the guard toward `point` (flat) at `speed` units per second for this frame; true once there.
    bool MoveToward(const Engine::Vec3& point, float speed);

private:
    double m_EnteredAt = 0.0;
};

/// Walks from waypoint to waypoint, in order, round and round.
class PatrolState : public GuardState {
    ENGINE_CLASS(PatrolState, GuardState)
public:
    const char* StateName() const override { return "Patrol"; }
    void OnExecuteState() override;
    /// The index of the waypoint walked to.
    int Waypoint() const { return m_Waypoint; }

private:
    int m_Waypoint = 0;
};

/// Runs at the target.
class ChaseState : public GuardState {
    ENGINE_CLASS(ChaseState, GuardState)
public:
    const char* StateName() const override { return "Chase"; }
    void OnExecuteState() override;
};

/// Stands still.
class RestState : public GuardState {
    ENGINE_CLASS(RestState, GuardState)
public:
    const char* StateName() const override { return "Rest"; }
};

} // namespace BaseTemplate::Demo
