/*
 * Keeps a scene object on its follow and look-at targets and derives from it the view that the rig
 * hands to a brain. Activation registers the camera with the World's rig, which then calls
 * UpdateState. That call moves the object first, turns it second, and copies the pose into m_State
 * last, where noise may alter the copy.
 */
#include "engine/services/VirtualCamera.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/CameraNoise.h"
#include "engine/services/VirtualCameraRig.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER(VirtualCamera)

namespace {

/// The share of the remaining way to cover in `dt` seconds with a damping time of `damping` seconds.
float DampFactor(float damping, float dt) {
    // Tested before dt, so an undamped camera reaches its target even on an update of zero
    // seconds.
    if (damping <= 0.f) return 1.f;
    if (dt <= 0.f) return 0.f;
    // Exponential decay makes the result independent of frame rate: with damping 0.2, one step of
    // 0.1 s covers about 39% of the way, and so do two steps of 0.05 s.
    return 1.f - std::exp(-dt / damping);
}

} // namespace

void VirtualCamera::Reflect(ClassBuilder<VirtualCamera>& r) {
    r.Field("priority", &VirtualCamera::m_Priority);
    r.Field("follow", &VirtualCamera::m_Follow);
    r.Field("followOffset", &VirtualCamera::m_FollowOffset);
    r.Field("followSpace", &VirtualCamera::m_FollowSpace);
    r.Field("lookAt", &VirtualCamera::m_LookAt);
    r.Field("fieldOfView", &VirtualCamera::m_FieldOfView).Range(1, 179);
    r.Field("positionDamping", &VirtualCamera::m_PositionDamping).Range(0, 60);
    r.Field("rotationDamping", &VirtualCamera::m_RotationDamping).Range(0, 60);
}

void VirtualCamera::SetFollow(SceneObject* target) { m_Follow = target ? target->Handle() : Ref<SceneObject>(); }

void VirtualCamera::SetLookAt(SceneObject* target) { m_LookAt = target ? target->Handle() : Ref<SceneObject>(); }

void VirtualCamera::SetFieldOfView(float degrees) {
    // std::clamp would let a NaN through, so it has to be caught here; infinities are refused too.
    if (!std::isfinite(degrees)) {
        Log::Warning("VirtualCamera '{}': field of view {} is not a number; kept {}", Object().Name(), degrees,
                     m_FieldOfView);
        return;
    }
    m_FieldOfView = std::clamp(degrees, 1.f, 179.f);
}

void VirtualCamera::OnActivated() {
    VirtualCameraRig& rig = VirtualCameraRig::Of(GetWorld());
    m_ActivationStamp = rig.NextActivationStamp();
    // A camera that comes (back) into play starts on its targets rather than gliding from where it was left.
    m_Snap = true;
    // Makes the rig run UpdateState(0) before showing a camera that was switched on during its
    // brain loop.
    m_HasState = false;
    rig.Add(*this);
}

void VirtualCamera::OnDeactivated() {
    // FindModule may return null, whereas Of would make a rig just to remove from it.
    if (auto* rig = GetWorld().FindModule<VirtualCameraRig>()) rig->Remove(*this);
}

void VirtualCamera::UpdateState(float dt) {
    SceneObject& self = Object();
    // The snap lasts for one update and is used up even if no target is set.
    const bool snap = m_Snap;
    m_Snap = false;
    if (const SceneObject* target = m_Follow.Get()) {
        const Vec3 offset = m_FollowSpace == FollowSpace::TARGET ? target->Rotation() * m_FollowOffset : m_FollowOffset;
        const Vec3 desired = target->Position() + offset;
        const float k = snap ? 1.f : DampFactor(m_PositionDamping, dt);
        self.SetPosition(glm::mix(self.Position(), desired, k));
    }
    if (const SceneObject* target = m_LookAt.Get()) {
        // Reads the position after the follow move, so the camera aims from where it now stands.
        const Vec3 toTarget = target->Position() - self.Position();
        // Within 1e-5 units of the target there is no usable direction, so the old rotation stays.
        if (glm::dot(toTarget, toTarget) > 1e-10f) {
            const Quat desired = LookRotation(toTarget, Axis::c_Up);
            const float k = snap ? 1.f : DampFactor(m_RotationDamping, dt);
            self.SetRotation(glm::slerp(self.Rotation(), desired, k));
        }
    }
    m_State.position = self.Position();
    m_State.rotation = self.Rotation();
    m_State.fieldOfView = m_FieldOfView;
    m_HasState = true;
    // The shake goes only into the view handed out: writing it to the object would make it drift.
    if (CameraNoise* noise = self.Get<CameraNoise>(); noise && noise->IsActiveAndEnabled()) {
        noise->Advance(dt);
        noise->Apply(m_State);
    }
}

} // namespace Engine
