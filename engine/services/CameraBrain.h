#pragma once
// The brain sits on the render camera's object. Every frame, once everything else has moved, it puts its object
// at the live virtual camera (see VirtualCameraRig for which one that is) and takes its field of view; when the
// live camera changes it blends from where the view was over the blend time (0: cuts at once) and tells its
// listeners. The renderer's camera reads this object's pose and FieldOfView().
//
// Scene files: "CameraBrain": {"blendTime": 0.5, "fieldOfView": 60}

#include "engine/core/Behaviour.h"
#include "engine/render/CameraDriver.h"
#include "engine/services/VirtualCamera.h"

#include <functional>
#include <vector>

namespace Engine {

class CameraBrain : public Behaviour, public CameraDriver {
    ENGINE_CLASS(CameraBrain, Behaviour)
public:
    /// Told when the live camera changes: the new one (nullptr when no virtual camera is active any more) and the
    /// previous one (nullptr at the first activation, and when the previous one was destroyed).
    using CameraActivatedListener = std::function<void(VirtualCamera* now, VirtualCamera* previous)>;

    static void Reflect(ClassBuilder<CameraBrain>& r);

    /// The virtual camera shown now, or nullptr.
    VirtualCamera* ActiveVirtualCamera() const { return m_Active.Get(); }
    /// degrees, vertical: the live camera's (blended), or the brain's own until a camera is live
    float FieldOfView() const { return m_Output.fieldOfView; }
    /// The view placed this frame (also this object's world pose).
    const CameraState& Output() const { return m_Output; }
    /// seconds, ≥ 0, of game time; 0 cuts
    float BlendTime() const { return m_BlendTime; }
    void SetBlendTime(float seconds) { m_BlendTime = seconds > 0.f ? seconds : 0.f; }
    /// True while blending from the previous view to the live camera.
    bool IsBlending() const { return m_BlendElapsed < m_BlendDuration; }

    /// Adds a listener; it is dropped by RemoveCameraActivatedListener, or on its own once `owner` (when given)
    /// is destroyed. Returns its id (> 0).
    int AddCameraActivatedListener(CameraActivatedListener listener, Ref<Behaviour> owner = {});
    void RemoveCameraActivatedListener(int id);

    /// The Camera on this object shows FieldOfView() while the brain takes part.
    bool DrivesCamera() const override { return IsActiveAndEnabled(); }
    float DrivenFieldOfView() const override { return FieldOfView(); }

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

    // -- internal: called by the rig --------------------------------------------------------------------------
    /// Shows `live` (nullptr: keeps the last view), `dt` seconds of game time after the previous call.
    void Apply(VirtualCamera* live, float dt);

private:
    struct Listener {
        int id;
        CameraActivatedListener call;
        Ref<Behaviour> owner;
        bool owned;
    };

    void Notify(VirtualCamera* now, VirtualCamera* previous);

    float m_BlendTime = 0.f;
    float m_FieldOfView = 60.f;

    Ref<VirtualCamera> m_Active;
    CameraState m_Output;
    CameraState m_BlendFrom;
    float m_BlendElapsed = 0.f;
    float m_BlendDuration = 0.f;
    bool m_HasShown = false;
    std::vector<Listener> m_Listeners;
    int m_NextListenerId = 1;
};

} // namespace Engine
