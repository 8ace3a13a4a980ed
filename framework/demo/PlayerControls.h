#pragma once
// The joystick demo's player: the joystick controller on the same object hands it the stick's offset every frame,
// and it moves along its own axes by (offset.x, 0, offset.y) × m_Speed × the frame time.
//
// Scene files: "PlayerControls": {"m_Speed": 50} beside a "JoyStickController".

#include "engine/core/Behaviour.h"
#include "framework/inputs/JoyStickController.h"

namespace BaseTemplate::Demo {

class PlayerControls : public Engine::Behaviour, public Inputs::IJoyStickController {
    ENGINE_CLASS(PlayerControls, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<PlayerControls>& r);
    void OnCreate() override;

    void OnStartStick(Engine::Vec2 _StickCenter) override;
    void OnMoveStick(Engine::Vec2 _CenterOffset) override;
    void OnEndStick(Engine::Vec2 _LastPos) override;

private:
    /// world units per second at a full stick
    float m_Speed = 50.f;
    Engine::Vec3 m_Direction{0.f, 0.f, 0.f};
};

} // namespace BaseTemplate::Demo
