/*
 * Moves its object towards a point on a ray from the followed object, at a length set by the speed
 * factor. OnFirstFrame captures the ray's direction, both in world space and relative to the
 * followed object's heading. OnPhysicsTick rebuilds the target from it and closes part of the gap,
 * by the constant damping or by the ramp that PlaySmoothTransition restarts from 0.
 */
#include "game/camera/CameraSpeedBehavior.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER(CameraSpeedBehavior)

void CameraSpeedBehavior::Reflect(Engine::ClassBuilder<CameraSpeedBehavior>& r) {
    r.Field("lookAt_Object", &CameraSpeedBehavior::lookAt_Object);
    r.Field("follow_Object", &CameraSpeedBehavior::follow_Object);
    r.Field("min_distance", &CameraSpeedBehavior::min_distance);
    r.Field("max_distance", &CameraSpeedBehavior::max_distance);
    r.Field("speed_factor", &CameraSpeedBehavior::speed_factor);
    r.Field("damping", &CameraSpeedBehavior::damping);
    r.Field("distanceCurve", &CameraSpeedBehavior::distanceCurve);
    r.Field("smoothTransitionSpeed", &CameraSpeedBehavior::smoothTransitionSpeed);
    r.Field("_followTurns", &CameraSpeedBehavior::_followTurns);
    r.Method("PlaySmoothTransition", &CameraSpeedBehavior::PlaySmoothTransition);
}

void CameraSpeedBehavior::OnFirstFrame() {
    if (auto* vc = Object().Get<Engine::VirtualCamera>()) virtualCamera = vc->Handle<Engine::VirtualCamera>();
    if (virtualCamera && lookAt_Object) virtualCamera->SetLookAt(lookAt_Object.Get());
    if (!follow_Object) {
        Engine::Log::Warning("CameraSpeedBehavior '{}': nothing to follow", Object().Name());
        return;
    }
    const Engine::Vec3 away = Object().Position() - follow_Object->Position();
    const float length = glm::length(away);
    // Dividing by a length near 0 would give a useless direction, so the default -Z stays in that
    // case.
    if (length > 1e-5f)
        offset_direction = away / length;
    else
        Engine::Log::Warning(
            "CameraSpeedBehavior '{}': the camera starts on the followed object; it backs off along -Z",
            Object().Name());
    // Taking the starting heading out here lets OnPhysicsTick put the current one back in; while
    // the course is unchanged the product is offset_direction again.
    m_LocalDirection = glm::inverse(Heading()) * offset_direction;
}

Engine::Quat CameraSpeedBehavior::Heading() const {
    Engine::Vec3 forward = follow_Object ? follow_Object->Forward() : Engine::Vec3(0.f, 0.f, 1.f);
    forward.y = 0.f;
    // A forward that points almost straight up or down has no heading left once flattened, and
    // normalizing it would divide by nearly 0.
    if (glm::length(forward) < 1e-4f) return Engine::Quat(1.f, 0.f, 0.f, 0.f);
    forward = glm::normalize(forward);
    // The angle runs from +Z towards +X: a forward of (1, 0, 0) gives 90°.
    return glm::angleAxis(std::atan2(forward.x, forward.z), Engine::Vec3(0.f, 1.f, 0.f));
}

void CameraSpeedBehavior::PlaySmoothTransition() {
    smoothTransition = true;
    dampingTransition = 0.f;
}

void CameraSpeedBehavior::OnPhysicsTick() {
    if (!follow_Object) return;
    if (_followTurns) offset_direction = Heading() * m_LocalDirection;
    const float curve = distanceCurve.Evaluate(std::clamp(speed_factor, 0.f, 1.f));
    // With distances 8 and 12 and the linear curve, a speed factor of 0.5 puts the target 10 units
    // away.
    targetPosition =
        follow_Object->Position() + offset_direction * (min_distance + (max_distance - min_distance) * curve);
    if (!smoothTransition) {
        Object().SetPosition(glm::mix(Object().Position(), targetPosition, damping));
        return;
    }
    Object().SetPosition(glm::mix(Object().Position(), targetPosition, dampingTransition));
    // Growing the fraction after its use makes the first tick move nothing. At 0.1 per second it
    // passes a damping of 0.5 after about 5 seconds, and plain damping takes over at nearly the
    // same fraction, without a jolt.
    dampingTransition += GetWorld().GetTime().fixedDeltaTime * smoothTransitionSpeed;
    if (dampingTransition > damping) {
        smoothTransition = false;
        dampingTransition = 0.f;
    }
}
