#include "framework/ai/StateMachine.h"

namespace BaseTemplate::AI {

ENGINE_REGISTER(StateMachine)

void StateMachine::OnCreate() {
    // States registered before the creation hook (while a scene loads) are kept; the machine starts with none
    // active and running.
    _activeState = {};
    m_ActiveId.clear();
    _run = true;
}

IState* StateMachine::Find(const std::string& stateId) const {
    const auto it = _states.find(stateId);
    return it == _states.end() ? nullptr : it->second.Get();
}

void StateMachine::RemoveState(const std::string& stateId) {
    IState* state = Find(stateId);
    if (!state) {
        Engine::Log::Error("State machine does not contain state {}", stateId);
        return;
    }
    state->OnExitState();
    state->Destroy();
    // Every identifier of that one behaviour goes with it, and the machine keeps no state that is going away.
    for (auto it = _states.begin(); it != _states.end();)
        it = it->second.Get() == state || !it->second ? _states.erase(it) : std::next(it);
    if (_activeState.Get() == state) {
        _activeState = {};
        m_ActiveId.clear();
    }
}

void StateMachine::ChangeState(const std::string& stateId) {
    IState* next = Find(stateId);
    if (!next) {
        Engine::Log::Error("State machine does not contains state with id {}", stateId);
        return;
    }
    if (IState* current = _activeState.Get()) current->OnExitState();
    _activeState = Behaviours::InterfaceRef<IState>(next);
    m_ActiveId = stateId;
    next->OnEnterState();
}

void StateMachine::Execute() {
    IState* active = _activeState.Get();
    if (!active || !_run) return;
    // Copied: a transition's condition or the change may add transitions to the list being read.
    const std::vector<std::shared_ptr<StateTransition>> transitions = active->Transitions();
    for (const std::shared_ptr<StateTransition>& t : transitions) {
        if (t && t->Activate && t->Activate(*active)) {
            ChangeState(t->To);
            break;
        }
    }
    if (IState* now = _activeState.Get()) now->OnExecuteState();
}

} // namespace BaseTemplate::AI
