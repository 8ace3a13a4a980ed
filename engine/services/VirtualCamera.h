#pragma once
// A virtual camera: a place the render camera can be. Its own object's pose is the view, unless it follows a
// target (its object is then moved to the target's position plus an offset, in the target's space or in world
// space) or looks at one (its object is then turned so that forward points at the target). Damping eases both
// moves; a CameraNoise on the same object shakes the view it hands out without moving the object. The brain
// shows the active virtual camera of highest priority (see VirtualCameraRig).
//
// Scene files: "VirtualCamera": {"priority": 10, "follow": {"object": "Runner"}, "followOffset": [0, 6, -8],
//   "followSpace": "TARGET", "lookAt": {"object": "Runner"}, "fieldOfView": 60, "positionDamping": 0.2,
//   "rotationDamping": 0.1}.

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"

namespace Engine {

/// What a camera asks the render camera to be: a world pose and a vertical field of view.
struct CameraState {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    /// degrees, 1..179
    float fieldOfView = 60.f;
};

/// Where a follow offset is measured.
enum class FollowSpace {
    /// in the target's own axes (the offset turns with the target)
    TARGET,
    /// along the world axes
    WORLD
};

class VirtualCamera : public Behaviour {
    ENGINE_CLASS(VirtualCamera, Behaviour)
public:
    static void Reflect(ClassBuilder<VirtualCamera>& r);

    /// Higher wins; any integer.
    int Priority() const { return m_Priority; }
    void SetPriority(int priority) { m_Priority = priority; }
    /// The object followed, or nullptr.
    SceneObject* Follow() const { return m_Follow.Get(); }
    void SetFollow(SceneObject* target);
    /// The object looked at, or nullptr.
    SceneObject* LookAt() const { return m_LookAt.Get(); }
    void SetLookAt(SceneObject* target);
    /// units; where the camera sits relative to the followed object
    const Vec3& FollowOffset() const { return m_FollowOffset; }
    void SetFollowOffset(const Vec3& offset) { m_FollowOffset = offset; }
    FollowSpace GetFollowSpace() const { return m_FollowSpace; }
    void SetFollowSpace(FollowSpace space) { m_FollowSpace = space; }
    /// degrees, vertical, 1..179
    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees);
    /// seconds, ≥ 0: the time to cover about 63% of the way to the follow position (0: at once)
    float PositionDamping() const { return m_PositionDamping; }
    void SetPositionDamping(float seconds) { m_PositionDamping = seconds < 0.f ? 0.f : seconds; }
    /// seconds, ≥ 0: the same for turning towards the look-at target
    float RotationDamping() const { return m_RotationDamping; }
    void SetRotationDamping(float seconds) { m_RotationDamping = seconds < 0.f ? 0.f : seconds; }

    /// The view this camera hands out this frame, shake included (set by the rig's update).
    const CameraState& State() const { return m_State; }
    /// When this camera last became active; later activations win ties in priority.
    uint64_t ActivationStamp() const { return m_ActivationStamp; }
    /// True while a brain shows this camera.
    bool IsLive() const { return m_LiveBrains > 0; }
    /// Skips damping on the next update (after a teleport of the target, say).
    void SnapNextUpdate() { m_Snap = true; }

    void OnActivated() override;
    void OnDeactivated() override;

    // -- internal: called by the rig and the brain --------------------------------------------------------------
    /// Moves onto the targets (damped by `dt` seconds of game time) and adds the shake.
    void UpdateState(float dt);
    void AddLiveBrain(int delta) { m_LiveBrains += delta; }
    /// False from activation until the first UpdateState.
    bool HasState() const { return m_HasState; }

private:
    int m_Priority = 10;
    Ref<SceneObject> m_Follow;
    Vec3 m_FollowOffset{0.f, 5.f, -10.f};
    FollowSpace m_FollowSpace = FollowSpace::TARGET;
    Ref<SceneObject> m_LookAt;
    float m_FieldOfView = 60.f;
    float m_PositionDamping = 0.f;
    float m_RotationDamping = 0.f;

    CameraState m_State;
    uint64_t m_ActivationStamp = 0;
    int m_LiveBrains = 0;
    bool m_Snap = true;
    bool m_HasState = false;
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::FollowSpace, "TARGET", "WORLD")
