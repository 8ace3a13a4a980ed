#pragma once
// The direction of the drag: each frame whose movement is at least m_MinDistance (in the controller's context)
// becomes the active direction, normalised when m_IsNormalized, and is sent × m_Sensitivity. A slower frame
// sends nothing (ON_INPUT) or repeats the last valid direction of this press (CONTINUOUS). The threshold applies
// to the movement of a single frame, never to the sum of slow frames.
//
// Scene files: "DirectionController": {"m_Sensitivity": 1, "m_MinDistance": 0.2, "m_DirectionType": "ON_INPUT",
//   "m_IsNormalized": true}; the receiver implements IDirectionController.

#include "framework/inputs/InputController.h"

namespace BaseTemplate::Inputs {

/// What a DirectionController calls.
class IDirectionController {
public:
    virtual ~IDirectionController() = default;
    virtual void OnStartDirection() = 0;
    /// The active direction × the sensitivity, in the controller's context.
    virtual void OnMoveDirection(Engine::Vec2 _Offset) = 0;
    /// Sent on every release, whether or not a press was seen.
    virtual void OnEndDirection() = 0;
};

class DirectionController : public InputController {
    ENGINE_CLASS(DirectionController, InputController)
public:
    /// CONTINUOUS repeats the last valid direction on slow frames; ON_INPUT sends only on fast ones.
    enum class DirectionType { CONTINUOUS = 0, ON_INPUT = 1 };

    static void Reflect(Engine::ClassBuilder<DirectionController>& r);
    void OnCreate() override;
    void OnFrame() override;

    /// The direction of the last frame that moved far enough (zero outside a press), context units.
    Engine::Vec2 ActiveDirection() const { return m_ActiveDirection; }
    bool HasValidDirection() const { return m_HasValidDirection; }

private:
    float m_Sensitivity = 1.f;
    /// context units per frame, ≥ 0
    float m_MinDistance = 0.2f;
    DirectionType m_DirectionType = DirectionType::ON_INPUT;
    bool m_IsNormalized = true;
    /// pixels
    Engine::Vec2 m_LastPos{0.f};
    Engine::Vec2 m_CurrentPos{0.f};
    /// context units
    Engine::Vec2 m_ActiveDirection{0.f};
    Behaviours::InterfaceRef<IDirectionController> m_IDirectionController;
    Engine::Vec2 m_TmpDirection{0.f};
    bool m_HasValidDirection = false;
};

} // namespace BaseTemplate::Inputs

ENGINE_ENUM_NAMES(BaseTemplate::Inputs::DirectionController::DirectionType, "CONTINUOUS", "ON_INPUT")
