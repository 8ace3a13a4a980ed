#pragma once
// Sends one tap per press of the primary pointer, at the press, with the converted press position.
//
// Scene files: "TapController": {"m_InputType": "PIXEL"}; the receiver is a behaviour on the same object that
// implements ITapController.

#include "framework/inputs/InputController.h"

namespace BaseTemplate::Inputs {

/// What a TapController calls.
class ITapController {
public:
    virtual ~ITapController() = default;
    /// A press, at `_Pos` in the controller's context.
    virtual void OnTap(Engine::Vec2 _Pos) = 0;
};

class TapController : public InputController {
    ENGINE_CLASS(TapController, InputController)
public:
    static void Reflect(Engine::ClassBuilder<TapController>&) {}
    void OnCreate() override;
    void OnFrame() override;

private:
    Behaviours::InterfaceRef<ITapController> m_ITapController;
};

} // namespace BaseTemplate::Inputs
