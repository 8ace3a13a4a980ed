#pragma once
// The ready-made base of a state: a behaviour on the state machine's own object. It is active between its enter
// and exit calls; concrete states override OnExecuteState (and enter and exit, calling these first).
//
// Destroy() removes this state's behaviour only (at the end of the frame): the machine and any other state on
// the object stay.

#include "engine/core/Behaviour.h"
#include "framework/ai/IState.h"

namespace BaseTemplate::AI {

class MonoStateMachineState : public Engine::Behaviour, public IState {
    ENGINE_CLASS(MonoStateMachineState, Engine::Behaviour)
public:
    /// True between OnEnterState and OnExitState.
    bool IsActive() const { return m_IsActive; }

    void Destroy() override;
    const std::vector<std::shared_ptr<StateTransition>>& Transitions() const override { return m_Transitions; }
    void OnEnterState() override { m_IsActive = true; }
    void OnExecuteState() override {}
    void OnExitState() override { m_IsActive = false; }
    void AddTransition(std::shared_ptr<StateTransition> transition) override;

    /// Shortcut: a transition to `to` when `activate` holds, appended and returned.
    std::shared_ptr<StateTransition> AddTransition(std::string to, std::function<bool(IState&)> activate);

private:
    bool m_IsActive = false;
    // Made with the state, not at its creation hook: transitions added while a scene loads (before the hooks run)
    // are kept.
    std::vector<std::shared_ptr<StateTransition>> m_Transitions;
};

} // namespace BaseTemplate::AI
