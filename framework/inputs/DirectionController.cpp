/*
 * Turns a held pointer's movement into direction calls on a receiver found at creation. A press
 * stores the start pixel, each held frame compares the current pixel with the last one, and a
 * release reports the end and clears the state. The three steps run in that order within one tick,
 * so a press frame measures zero movement and a release frame can still send a move before its end
 * call.
 */
#include "framework/inputs/DirectionController.h"

#include "engine/core/Input.h"

namespace BaseTemplate::Inputs {

ENGINE_REGISTER(DirectionController)

void DirectionController::Reflect(Engine::ClassBuilder<DirectionController>& r) {
    r.Field("m_Sensitivity", &DirectionController::m_Sensitivity);
    r.Field("m_MinDistance", &DirectionController::m_MinDistance);
    r.Field("m_DirectionType", &DirectionController::m_DirectionType);
    r.Field("m_IsNormalized", &DirectionController::m_IsNormalized);
}

void DirectionController::OnCreate() {
    InputController::OnCreate();
    GetInputImplementation(m_IDirectionController);
}

void DirectionController::OnFrame() {
    const Engine::Input& input = GetInput();
    if (input.PointerPressed()) {
        m_IsInputActive = true;
        m_LastPos = input.PointerPosition();
        if (m_IDirectionController) m_IDirectionController->OnStartDirection();
    }
    if (m_IsInputActive) {
        m_CurrentPos = input.PointerPosition();
        // Both pixels are converted in the same frame, so a camera change between frames does not
        // count as movement.
        m_TmpDirection = ApplyContext(m_CurrentPos) - ApplyContext(m_LastPos);
        const float length = glm::length(m_TmpDirection);
        // The second test prevents a division by zero when the minimum is 0. Normalised, a
        // movement of (0.3, 0.4) has length 0.5 and gives (0.6, 0.8).
        if (length >= m_MinDistance && length > 0.f) {
            m_HasValidDirection = true;
            m_ActiveDirection = m_IsNormalized ? m_TmpDirection / length : m_TmpDirection;
            if (m_IDirectionController) m_IDirectionController->OnMoveDirection(m_ActiveDirection * m_Sensitivity);
        } else if (m_DirectionType == DirectionType::CONTINUOUS && m_HasValidDirection) {
            if (m_IDirectionController) m_IDirectionController->OnMoveDirection(m_ActiveDirection * m_Sensitivity);
        }
        m_LastPos = m_CurrentPos;
    }
    if (input.PointerReleased()) {
        if (m_IDirectionController) m_IDirectionController->OnEndDirection();
        m_LastPos = m_CurrentPos = Engine::Vec2{0.f};
        m_ActiveDirection = Engine::Vec2{0.f};
        m_HasValidDirection = false;
        m_IsInputActive = false;
    }
}

} // namespace BaseTemplate::Inputs
