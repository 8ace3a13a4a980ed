#pragma once
// A follow camera that backs off with speed: every physics tick it eases (a `damping` fraction of the way) towards
// the followed object's position plus the direction it had to it at the first frame, times a distance from
// min_distance (speed factor 0) to max_distance (speed factor 1) through distanceCurve. A smooth transition eases
// in from a standstill instead, its fraction growing by smoothTransitionSpeed per second up to `damping`. The
// virtual camera on the same object looks at lookAt_Object.
//
// With _followTurns the direction is kept in the followed object's heading instead of the world's, so the camera
// stays behind a runner whose course turns (the direction's height is kept; only the turn about Y follows).
//
// Scene files: "CameraSpeedBehavior": {"lookAt_Object": {"object": ...}, "follow_Object": {"object": ...},
//   "min_distance": 9, "max_distance": 12, "damping": 0.5, "distanceCurve": {...}, "smoothTransitionSpeed": 0.1,
//   "_followTurns": false}

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "engine/services/VirtualCamera.h"

class CameraSpeedBehavior : public Engine::Behaviour {
    ENGINE_CLASS(CameraSpeedBehavior, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<CameraSpeedBehavior>& r);

    Engine::Ref<Engine::SceneObject> lookAt_Object, follow_Object;
    /// units from the followed object, at speed factor 0 and 1
    float min_distance = 8.f;
    float max_distance = 12.f;
    /// 0..1, set through UpdateSpeedFactor
    float speed_factor = 0.f;
    /// fraction of the way to the target taken per physics tick (0..1)
    float damping = 0.5f;
    /// speed factor → fraction of the distance range (0..1)
    Engine::AnimationCurve distanceCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    /// growth of the transition's fraction per second
    float smoothTransitionSpeed = 0.1f;
    /// keep the direction in the followed object's heading (turn with it about Y)
    bool _followTurns = false;

    /// Sets the speed factor (clamped to 0..1 where it is used).
    void UpdateSpeedFactor(float value) { speed_factor = value; }
    /// Starts easing in from a standstill.
    void PlaySmoothTransition();

    /// Where the camera heads for now.
    Engine::Vec3 TargetPosition() const { return targetPosition; }
    /// Unit direction from the followed object to the camera, taken at the first frame.
    Engine::Vec3 OffsetDirection() const { return offset_direction; }
    bool InSmoothTransition() const { return smoothTransition; }
    float DampingTransition() const { return dampingTransition; }

    void OnFirstFrame() override;
    void OnPhysicsTick() override;

private:
    Engine::Ref<Engine::VirtualCamera> virtualCamera;
    /// The followed object's heading about Y, as a rotation.
    Engine::Quat Heading() const;
    Engine::Vec3 offset_direction{0.f, 0.f, -1.f};
    Engine::Vec3 m_LocalDirection{0.f, 0.f, -1.f};
    Engine::Vec3 targetPosition{0.f};
    bool smoothTransition = false;
    float dampingTransition = 0.f;
};
