#pragma once
// A component state machine: a table of states by identifier and one active state. Each frame tick (Execute) it
// takes the first transition of the active state whose condition holds, switches to the state it names, and then
// runs the active state's work of the frame: the new state's, when a transition fired. At most one transition
// fires per tick. States are behaviours on the machine's own object (RegisterState adds them).
//
// Removing a state exits it and destroys its behaviour only; when it was the active state the machine is left
// with none until the next ChangeState. An identifier that is missing or already taken is logged as an error and
// the call does nothing else.
//
// Scene files: "StateMachine": {}

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "framework/ai/IState.h"
#include "framework/behaviours/InterfaceRef.h"

#include <map>
#include <string>

namespace BaseTemplate::AI {

class StateMachine : public Engine::Behaviour {
    ENGINE_CLASS(StateMachine, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<StateMachine>&) {}

    void OnCreate() override;
    void OnFrame() override { Execute(); }

    /// The TState on this object (added when there is none), stored under `stateId`; nullptr with the error "State
    /// machine already contains state with id " + the identifier when it is taken.
    template <class TState> TState* RegisterState(const std::string& stateId) {
        static_assert(std::is_base_of_v<Engine::Behaviour, TState> && std::is_base_of_v<IState, TState>,
                      "a state is a behaviour implementing IState");
        if (Find(stateId)) {
            Engine::Log::Error("State machine already contains state with id {}", stateId);
            return nullptr;
        }
        TState* state = Object().template Get<TState>();
        if (!state) state = Object().template AddBehaviour<TState>();
        _states[stateId] = Behaviours::InterfaceRef<IState>(state);
        return state;
    }
    /// Exits the state (active or not), destroys it and forgets it.
    void RemoveState(const std::string& stateId);
    /// Exits the active state (if any) and enters `stateId`; the active state itself exits and re-enters.
    void ChangeState(const std::string& stateId);
    /// One tick: at most one transition, then the active state's work.
    void Execute();
    /// Stops the ticks without leaving the active state.
    void Pause() { _run = false; }
    void Run() { _run = true; }

    /// The active state, or nullptr.
    IState* ActiveState() const { return _activeState.Get(); }
    /// The identifier the active state was entered by ("" when none).
    const std::string& ActiveStateId() const { return m_ActiveId; }
    /// The state under `stateId`, or nullptr.
    IState* Find(const std::string& stateId) const;
    bool IsRunning() const { return _run; }

private:
    std::map<std::string, Behaviours::InterfaceRef<IState>> _states;
    Behaviours::InterfaceRef<IState> _activeState;
    bool _run = true;
    std::string m_ActiveId;
};

} // namespace BaseTemplate::AI
