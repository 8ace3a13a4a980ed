/*
 * Moves the player from the stick callbacks and logs the press and the release. The stick's x
 * drives the object's x axis and its y the z axis.
 */
#include "framework/demo/PlayerControls.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace BaseTemplate::Demo {

ENGINE_REGISTER(PlayerControls)

void PlayerControls::Reflect(Engine::ClassBuilder<PlayerControls>& r) { r.Field("m_Speed", &PlayerControls::m_Speed); }

void PlayerControls::OnCreate() { GetWorld().SetTargetFrameRate(60); }

void PlayerControls::OnStartStick(Engine::Vec2) { Engine::Log::Info("Joystick demo: stick pressed"); }

void PlayerControls::OnMoveStick(Engine::Vec2 _CenterOffset) {
    m_Direction = {_CenterOffset.x, 0.f, _CenterOffset.y};
    Engine::SceneObject& self = Object();
    // The offset is turned from the object's axes to world axes before it is added: (0, 1) at
    // speed 50 over 0.02 s moves 1 unit along the object's z.
    self.SetPosition(self.Position() + self.TransformDirection(m_Direction * m_Speed * GetTime().deltaTime));
}

void PlayerControls::OnEndStick(Engine::Vec2) {
    const Engine::Vec3 p = Object().Position();
    Engine::Log::Info("Joystick demo: stick released, player at ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

} // namespace BaseTemplate::Demo
