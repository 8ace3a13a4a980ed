/*
 * Reports a drag along one axis as a start value, scaled per-frame offsets and an end value.
 * Positions pass through ApplyContext first and Axis then picks one component, so the axis is that
 * of the converted context. The release check comes last, letting the final movement go out before
 * the end call.
 */
#include "framework/inputs/SwipeController.h"

#include "engine/core/Input.h"

namespace BaseTemplate::Inputs {

ENGINE_REGISTER(SwipeController)

void SwipeController::Reflect(Engine::ClassBuilder<SwipeController>& r) {
    r.Field("m_SwipeDirection", &SwipeController::m_SwipeDirection);
    r.Field("m_Sensitivity", &SwipeController::m_Sensitivity);
}

void SwipeController::OnCreate() {
    InputController::OnCreate();
    GetInputImplementation(m_ISwipeController);
}

void SwipeController::OnFrame() {
    const Engine::Input& input = GetInput();
    if (input.PointerPressed()) {
        m_IsInputActive = true;
        m_LastPos = input.PointerPosition();
        const float start = Axis(ApplyContext(m_LastPos));
        if (m_ISwipeController) m_ISwipeController->OnStartSwipe(start);
    }
    if (m_IsInputActive) {
        m_CurrentPos = input.PointerPosition();
        // With a sensitivity of 2, going from 2 to 2.5 along the axis sends 1.
        const float offset = m_Sensitivity * (Axis(ApplyContext(m_CurrentPos)) - Axis(ApplyContext(m_LastPos)));
        if (m_ISwipeController) m_ISwipeController->OnMoveSwipe(offset);
        // Without this step, each frame would resend the whole distance since the press.
        m_LastPos = m_CurrentPos;
    }
    if (input.PointerReleased()) {
        const float end = Axis(ApplyContext(input.PointerPosition()));
        if (m_ISwipeController) m_ISwipeController->OnEndSwipe(end);
        m_LastPos = m_CurrentPos = Engine::Vec2{0.f};
        m_IsInputActive = false;
    }
}

} // namespace BaseTemplate::Inputs
