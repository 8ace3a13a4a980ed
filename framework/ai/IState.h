#pragma once
// A state of a StateMachine and its transitions: each transition names the state to switch to and the condition
// that switches, given the active state.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace BaseTemplate::AI {

class IState;

struct StateTransition {
    /// The identifier of the state to switch to.
    std::string To;
    /// The condition; it is handed the active state.
    std::function<bool(IState&)> Activate;
};

class IState {
public:
    virtual ~IState() = default;
    virtual void OnEnterState() = 0;
    /// The active state's work of one frame tick.
    virtual void OnExecuteState() = 0;
    virtual void OnExitState() = 0;
    /// Removes the state from play (the machine calls it when the state is removed).
    virtual void Destroy() = 0;
    /// Appends `transition` unless that very transition is already in the list.
    virtual void AddTransition(std::shared_ptr<StateTransition> transition) = 0;
    /// In the order they are tried.
    virtual const std::vector<std::shared_ptr<StateTransition>>& Transitions() const = 0;
};

} // namespace BaseTemplate::AI
