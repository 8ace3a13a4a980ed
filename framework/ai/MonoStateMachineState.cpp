/*
 * Implements a state's removal and its transition list, whose order is the order in which the
 * state machine tries them.
 */
#include "framework/ai/MonoStateMachineState.h"

#include "engine/core/World.h"

#include <algorithm>

namespace BaseTemplate::AI {

void MonoStateMachineState::Destroy() { GetWorld().Destroy(this); }

void MonoStateMachineState::AddTransition(std::shared_ptr<StateTransition> transition) {
    if (!transition) return;
    // Pointers are compared, so two separate transitions with the same target both stay.
    if (std::find(m_Transitions.begin(), m_Transitions.end(), transition) != m_Transitions.end()) return;
    m_Transitions.push_back(std::move(transition));
}

std::shared_ptr<StateTransition> MonoStateMachineState::AddTransition(std::string to,
                                                                      std::function<bool(IState&)> activate) {
    auto transition = std::make_shared<StateTransition>(StateTransition{std::move(to), std::move(activate)});
    // Passed as a copy, since the caller gets the same object back.
    AddTransition(transition);
    return transition;
}

} // namespace BaseTemplate::AI
