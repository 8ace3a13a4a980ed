/*
 * Runs a virtual stick from press to release and reports it to a receiver found at creation. The
 * centre and pointer are stored in pixels and converted anew each held frame, and their difference
 * gives a direction and a magnitude. The magnitude then passes the dead zone, the cap and the
 * curve before a move is sent. A release is handled last, so its frame can still send a move
 * before the end call.
 */
#include "framework/inputs/JoyStickController.h"

#include "engine/core/Input.h"
#include "framework/utils/Maths.h"

namespace BaseTemplate::Inputs {

ENGINE_REGISTER(JoyStickController)

void JoyStickController::Reflect(Engine::ClassBuilder<JoyStickController>& r) {
    r.Field("m_SensitivityCurve", &JoyStickController::m_SensitivityCurve);
    r.Field("m_DeadZone", &JoyStickController::m_DeadZone);
    r.Field("m_MaxCenterOffset", &JoyStickController::m_MaxCenterOffset);
    r.Field("AutomaticCenterMove", &JoyStickController::AutomaticCenterMove);
    r.Field("RecenterAccuracy", &JoyStickController::RecenterAccuracy).Range(0.0, 1.0);
}

void JoyStickController::OnCreate() {
    InputController::OnCreate();
    GetInputImplementation(m_IJoyStickController);
}

void JoyStickController::OnFrame() {
    const Engine::Input& input = GetInput();
    if (input.PointerPressed()) {
        m_IsInputActive = true;
        m_Center = input.PointerPosition();
        const Engine::Vec2 center = ApplyContext(m_Center);
        if (m_IJoyStickController) m_IJoyStickController->OnStartStick(center);
    }
    if (m_IsInputActive) {
        m_CurrentPos = input.PointerPosition();
        m_StickDirection = ApplyContext(m_CurrentPos) - ApplyContext(m_Center);
        float magnitude = glm::length(m_StickDirection);
        // A pointer exactly on the centre has no direction, so zero replaces a division by zero.
        m_NormalizedStickDirection = magnitude > 0.f ? m_StickDirection / magnitude : Engine::Vec2{0.f};
        m_CurrentMagnitude = magnitude;
        // The test above zero matters when the dead zone is 0: a press frame would otherwise send
        // a move.
        if (magnitude >= m_DeadZone && magnitude > 0.f) {
            if (magnitude > m_MaxCenterOffset) {
                // Only the magnitude is capped; m_StickDirection keeps the full offset.
                magnitude = m_CurrentMagnitude = m_MaxCenterOffset;
                // This shift affects the next frame, as the direction is already computed. With
                // the centre at x 100, the pointer at 200 and an accuracy of 0.2, the centre moves
                // to 120.
                if (AutomaticCenterMove) m_Center += (m_CurrentPos - m_Center) * RecenterAccuracy;
            }
            if (m_SensitivityCurve.Empty()) {
                if (!m_WarnedNoCurve)
                    Engine::Log::Warning("JoyStickController on '{}': no sensitivity curve; the stick sends no moves",
                                         Object().Name());
                m_WarnedNoCurve = true;
            } else if (m_IJoyStickController) {
                // With a dead zone of 1 and a maximum of 3, a magnitude of 2 evaluates the curve
                // at 0.5.
                const float t = Utils::Maths::Remap(magnitude, m_DeadZone, m_MaxCenterOffset, 0.f, 1.f);
                m_IJoyStickController->OnMoveStick(m_NormalizedStickDirection * m_SensitivityCurve.Evaluate(t));
            }
        }
    }
    if (input.PointerReleased()) {
        // Converted before the reset below, which would erase the position.
        const Engine::Vec2 last = ApplyContext(m_CurrentPos);
        if (m_IJoyStickController) m_IJoyStickController->OnEndStick(last);
        m_Center = m_CurrentPos = Engine::Vec2{0.f};
        m_StickDirection = m_NormalizedStickDirection = Engine::Vec2{0.f};
        m_IsInputActive = false;
    }
}

} // namespace BaseTemplate::Inputs
