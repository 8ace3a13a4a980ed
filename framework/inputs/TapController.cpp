#include "framework/inputs/TapController.h"

#include "engine/core/Input.h"

namespace BaseTemplate::Inputs {

ENGINE_REGISTER(TapController)

void TapController::OnCreate() {
    InputController::OnCreate();
    GetInputImplementation(m_ITapController);
}

void TapController::OnFrame() {
    const Engine::Input& input = GetInput();
    if (!input.PointerPressed()) return;
    // A tap starts and ends within the frame of its press.
    m_IsInputActive = true;
    const Engine::Vec2 pos = ApplyContext(input.PointerPosition());
    if (m_ITapController) m_ITapController->OnTap(pos);
    m_IsInputActive = false;
}

} // namespace BaseTemplate::Inputs
