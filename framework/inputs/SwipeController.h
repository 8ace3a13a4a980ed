#pragma once
// A one-axis swipe: the start position, every frame's movement along the axis (× m_Sensitivity) and the end
// position, in the controller's context. The press frame also sends a move, of zero.
//
// Scene files: "SwipeController": {"m_SwipeDirection": "HORIZONTAL", "m_Sensitivity": 1}; the receiver implements
// ISwipeController.

#include "framework/inputs/InputController.h"

namespace BaseTemplate::Inputs {

/// What a SwipeController calls; values are along the swipe's axis.
class ISwipeController {
public:
    virtual ~ISwipeController() = default;
    virtual void OnStartSwipe(float _StartPos) = 0;
    /// This frame's movement × the sensitivity.
    virtual void OnMoveSwipe(float _Offset) = 0;
    /// Sent on every release, whether or not a press was seen.
    virtual void OnEndSwipe(float _EndPos) = 0;
};

class SwipeController : public InputController {
    ENGINE_CLASS(SwipeController, InputController)
public:
    /// The axis read: y for VERTICAL, x for HORIZONTAL.
    enum class SwipeDirection { VERTICAL = 0, HORIZONTAL = 1 };

    static void Reflect(Engine::ClassBuilder<SwipeController>& r);
    void OnCreate() override;
    void OnFrame() override;

private:
    float Axis(Engine::Vec2 converted) const {
        return m_SwipeDirection == SwipeDirection::VERTICAL ? converted.y : converted.x;
    }

    SwipeDirection m_SwipeDirection = SwipeDirection::HORIZONTAL;
    float m_Sensitivity = 1.f;
    /// pixels
    Engine::Vec2 m_LastPos{0.f};
    Engine::Vec2 m_CurrentPos{0.f};
    Behaviours::InterfaceRef<ISwipeController> m_ISwipeController;
};

} // namespace BaseTemplate::Inputs

ENGINE_ENUM_NAMES(BaseTemplate::Inputs::SwipeController::SwipeDirection, "VERTICAL", "HORIZONTAL")
