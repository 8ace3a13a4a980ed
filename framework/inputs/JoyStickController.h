#pragma once
// A virtual joystick: the press sets the stick's centre (pixels); while held, the stick is the pointer's offset
// from the centre in the controller's context. Offsets shorter than the dead zone send nothing; longer ones are
// capped at m_MaxCenterOffset and sent as the unit direction × the sensitivity curve's value, the curve's input
// being 0 at the dead zone's edge and 1 at the maximum offset. With AutomaticCenterMove, a stick pulled past the
// maximum drags its centre toward the pointer by RecenterAccuracy of the distance (pixels, once per frame).
//
// Example (dead zone 0.1, maximum 3, a linear curve from 0 to 1): an offset of 1.55 straight right sends (0.5, 0),
// one of 5 sends (1, 0), one of 0.05 sends nothing.
//
// The curve is designer data: a joystick without one (no keys) sends no move calls and says so once.
//
// Scene files: "JoyStickController": {"m_InputType": "WORLD_UNIT", "m_DeadZone": 0.1, "m_MaxCenterOffset": 3,
//   "m_SensitivityCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}, "AutomaticCenterMove": false,
//   "RecenterAccuracy": 0.2}; the receiver implements IJoyStickController.

#include "engine/anim/AnimationCurve.h"
#include "framework/inputs/InputController.h"

namespace BaseTemplate::Inputs {

/// What a JoyStickController calls.
class IJoyStickController {
public:
    virtual ~IJoyStickController() = default;
    /// The press, at the stick's centre in the controller's context.
    virtual void OnStartStick(Engine::Vec2 _StickCenter) = 0;
    /// The stick's unit direction × the sensitivity curve's value (length 0..the curve's top).
    virtual void OnMoveStick(Engine::Vec2 _CenterOffset) = 0;
    /// Sent on every release, whether or not a press was seen: the last held position in the context.
    virtual void OnEndStick(Engine::Vec2 _LastPos) = 0;
};

class JoyStickController : public InputController {
    ENGINE_CLASS(JoyStickController, InputController)
public:
    /// Kinds of stick response (declared for designers' notes; no field uses it).
    enum class JoyStickType { ANALOGIC = 0, SINGLE_SENSITIVITY = 1 };

    static void Reflect(Engine::ClassBuilder<JoyStickController>& r);
    void OnCreate() override;
    void OnFrame() override;

    /// Context units, ≥ 0: shorter offsets send nothing.
    float DeadZone() const { return m_DeadZone; }
    void SetDeadZone(float value) { m_DeadZone = value; }
    /// Context units, ≥ the dead zone: longer offsets are capped here.
    float MaxCenterOffset() const { return m_MaxCenterOffset; }
    void SetMaxCenterOffset(float value) { m_MaxCenterOffset = value; }
    /// Factor against 0..1 of the way from the dead zone's edge to the maximum offset.
    const Engine::AnimationCurve& SensitivityCurve() const { return m_SensitivityCurve; }
    void SetSensitivityCurve(Engine::AnimationCurve curve) { m_SensitivityCurve = std::move(curve); }

    /// Pixels: the stick's centre (zero outside a press).
    Engine::Vec2 Center() const { return m_Center; }
    /// Context units: the offset of the last frame and its unit direction.
    Engine::Vec2 StickDirection() const { return m_StickDirection; }
    Engine::Vec2 NormalizedStickDirection() const { return m_NormalizedStickDirection; }
    /// Context units, capped at the maximum offset.
    float CurrentMagnitude() const { return m_CurrentMagnitude; }

    /// The centre follows a stick pulled past the maximum offset.
    bool AutomaticCenterMove = false;
    /// 0..1: the fraction of the distance the centre moves per frame when it follows.
    float RecenterAccuracy = 0.2f;

private:
    Engine::AnimationCurve m_SensitivityCurve;
    float m_DeadZone = 0.1f;
    float m_MaxCenterOffset = 3.f;
    /// pixels
    Engine::Vec2 m_Center{0.f};
    Engine::Vec2 m_CurrentPos{0.f};
    /// context units
    Engine::Vec2 m_StickDirection{0.f};
    Engine::Vec2 m_NormalizedStickDirection{0.f};
    Behaviours::InterfaceRef<IJoyStickController> m_IJoyStickController;
    float m_CurrentMagnitude = 0.f;
    bool m_WarnedNoCurve = false;
};

} // namespace BaseTemplate::Inputs

ENGINE_ENUM_NAMES(BaseTemplate::Inputs::JoyStickController::JoyStickType, "ANALOGIC", "SINGLE_SENSITIVITY")
