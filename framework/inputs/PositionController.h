#pragma once
// A drag offset: the start position, every frame's movement (× m_Sensitivity) and the end position, in the
// controller's context. The press frame also sends a move, of zero.
//
// Scene files: "PositionController": {"m_Sensitivity": 1}; the receiver implements IPositionController.

#include "framework/inputs/InputController.h"

namespace BaseTemplate::Inputs {

/// What a PositionController calls.
class IPositionController {
public:
    virtual ~IPositionController() = default;
    virtual void OnStartPos(Engine::Vec2 _StartPos) = 0;
    /// This frame's movement × the sensitivity.
    virtual void OnMovePos(Engine::Vec2 _Offset) = 0;
    /// Sent on every release, whether or not a press was seen.
    virtual void OnEndPos(Engine::Vec2 _EndPos) = 0;
};

class PositionController : public InputController {
    ENGINE_CLASS(PositionController, InputController)
public:
    static void Reflect(Engine::ClassBuilder<PositionController>& r);
    void OnCreate() override;
    void OnFrame() override;

private:
    float m_Sensitivity = 1.f;
    /// pixels
    Engine::Vec2 m_LastPos{0.f};
    Engine::Vec2 m_CurrentPos{0.f};
    Behaviours::InterfaceRef<IPositionController> m_IPositionController;
};

} // namespace BaseTemplate::Inputs
