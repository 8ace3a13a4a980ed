#include "engine/services/CameraBrain.h"

#include "engine/core/World.h"
#include "engine/services/VirtualCameraRig.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(CameraBrain)

void CameraBrain::Reflect(ClassBuilder<CameraBrain>& r) {
    r.Field("blendTime", &CameraBrain::m_BlendTime).Range(0, 60);
    r.Field("fieldOfView", &CameraBrain::m_FieldOfView).Range(1, 179);
}

void CameraBrain::OnCreate() {
    m_Output.position = Object().Position();
    m_Output.rotation = Object().Rotation();
    m_Output.fieldOfView = m_FieldOfView;
}

void CameraBrain::OnActivated() { VirtualCameraRig::Of(GetWorld()).Add(*this); }

void CameraBrain::OnDeactivated() {
    if (auto* rig = GetWorld().FindModule<VirtualCameraRig>()) rig->Remove(*this);
    if (VirtualCamera* active = m_Active.Get()) active->AddLiveBrain(-1);
    // Coming back, the brain picks its camera afresh and tells its listeners.
    m_Active.Reset();
}

int CameraBrain::AddCameraActivatedListener(CameraActivatedListener listener, Ref<Behaviour> owner) {
    const int id = m_NextListenerId++;
    const bool owned = !owner.IsUnset();
    m_Listeners.push_back({id, std::move(listener), std::move(owner), owned});
    return id;
}

void CameraBrain::RemoveCameraActivatedListener(int id) {
    std::erase_if(m_Listeners, [id](const Listener& l) { return l.id == id; });
}

void CameraBrain::Notify(VirtualCamera* now, VirtualCamera* previous) {
    std::erase_if(m_Listeners, [](const Listener& l) { return l.owned && !l.owner; });
    // A listener may add or remove listeners: call a copy, skipping those removed meanwhile.
    const std::vector<Listener> listeners = m_Listeners;
    for (const Listener& l : listeners) {
        const bool stillThere =
            std::any_of(m_Listeners.begin(), m_Listeners.end(), [&](const Listener& x) { return x.id == l.id; });
        if (stillThere && (!l.owned || l.owner)) l.call(now, previous);
    }
}

void CameraBrain::Apply(VirtualCamera* live, float dt) {
    VirtualCamera* previous = m_Active.Get();
    if (live != previous) {
        if (previous) previous->AddLiveBrain(-1);
        if (live) live->AddLiveBrain(1);
        m_Active = live ? live->Handle<VirtualCamera>() : Ref<VirtualCamera>();
        // Blend from the view as it stands now (mid-blend included); the first camera ever shown is cut to.
        m_BlendFrom = m_Output;
        m_BlendElapsed = 0.f;
        m_BlendDuration = live && m_HasShown ? m_BlendTime : 0.f;
        Notify(live, previous);
        live = m_Active.Get(); // a listener may have destroyed or disabled things; the handle knows
    }
    if (!live) return;
    const CameraState& target = live->State();
    if (IsBlending()) {
        m_BlendElapsed = std::min(m_BlendElapsed + std::max(dt, 0.f), m_BlendDuration);
        const float t = m_BlendElapsed / m_BlendDuration;
        const float s = t * t * (3.f - 2.f * t); // ease in and out
        m_Output.position = glm::mix(m_BlendFrom.position, target.position, s);
        m_Output.rotation = glm::normalize(glm::slerp(m_BlendFrom.rotation, target.rotation, s));
        m_Output.fieldOfView = Lerp(m_BlendFrom.fieldOfView, target.fieldOfView, s);
    } else {
        m_Output = target;
    }
    m_HasShown = true;
    Object().SetPositionAndRotation(m_Output.position, m_Output.rotation);
}

} // namespace Engine
