/*
 * Reports a drag as a start position, scaled per-frame offsets and an end position. Pixels are
 * remembered between frames and converted only when used, so both ends of an offset share the same
 * camera and screen state. Press, move and release are checked in that order, so a tick containing
 * both press and release sends all three calls.
 */
#include "framework/inputs/PositionController.h"

#include "engine/core/Input.h"

namespace BaseTemplate::Inputs {

ENGINE_REGISTER(PositionController)

void PositionController::Reflect(Engine::ClassBuilder<PositionController>& r) {
    r.Field("m_Sensitivity", &PositionController::m_Sensitivity);
}

void PositionController::OnCreate() {
    InputController::OnCreate();
    GetInputImplementation(m_IPositionController);
}

void PositionController::OnFrame() {
    const Engine::Input& input = GetInput();
    if (input.PointerPressed()) {
        m_IsInputActive = true;
        m_LastPos = input.PointerPosition();
        const Engine::Vec2 start = ApplyContext(m_LastPos);
        if (m_IPositionController) m_IPositionController->OnStartPos(start);
    }
    if (m_IsInputActive) {
        m_CurrentPos = input.PointerPosition();
        const Engine::Vec2 offset = (ApplyContext(m_CurrentPos) - ApplyContext(m_LastPos)) * m_Sensitivity;
        if (m_IPositionController) m_IPositionController->OnMovePos(offset);
        // Moving the reference forward makes offsets incremental: a receiver adds them up to get
        // the whole drag.
        m_LastPos = m_CurrentPos;
    }
    if (input.PointerReleased()) {
        const Engine::Vec2 end = ApplyContext(input.PointerPosition());
        if (m_IPositionController) m_IPositionController->OnEndPos(end);
        m_LastPos = m_CurrentPos = Engine::Vec2{0.f};
        m_IsInputActive = false;
    }
}

} // namespace BaseTemplate::Inputs
