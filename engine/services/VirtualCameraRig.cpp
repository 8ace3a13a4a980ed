#include "engine/services/VirtualCameraRig.h"

#include "engine/core/World.h"
#include "engine/services/CameraBrain.h"
#include "engine/services/VirtualCamera.h"

namespace Engine {

VirtualCameraRig& VirtualCameraRig::Of(World& world) { return world.GetModule<VirtualCameraRig>(); }

void VirtualCameraRig::Add(VirtualCamera& camera) {
    Remove(camera);
    m_Cameras.push_back(camera.Handle<VirtualCamera>());
}

void VirtualCameraRig::Remove(const VirtualCamera& camera) {
    std::erase_if(m_Cameras, [&](const Ref<VirtualCamera>& c) { return !c || c.Get() == &camera; });
}

void VirtualCameraRig::Add(CameraBrain& brain) {
    Remove(brain);
    m_Brains.push_back(brain.Handle<CameraBrain>());
}

void VirtualCameraRig::Remove(const CameraBrain& brain) {
    std::erase_if(m_Brains, [&](const Ref<CameraBrain>& b) { return !b || b.Get() == &brain; });
}

std::vector<VirtualCamera*> VirtualCameraRig::ActiveCameras() const {
    std::vector<VirtualCamera*> result;
    for (const Ref<VirtualCamera>& c : m_Cameras)
        if (VirtualCamera* camera = c.Get(); camera && camera->IsActiveAndEnabled()) result.push_back(camera);
    return result;
}

VirtualCamera* VirtualCameraRig::Best() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : ActiveCameras())
        if (!best || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->ActivationStamp() > best->ActivationStamp()))
            best = camera;
    return best;
}

void VirtualCameraRig::Update() {
    const Time& time = m_World.GetTime();
    if (m_HasRun && time.frameCount == m_LastFrame && time.unscaledTime == m_LastUnscaledTime) return;
    const float dt = m_HasRun ? static_cast<float>(time.time - m_LastGameTime) : 0.f;
    m_HasRun = true;
    m_LastFrame = time.frameCount;
    m_LastUnscaledTime = time.unscaledTime;
    m_LastGameTime = time.time;

    std::erase_if(m_Cameras, [](const Ref<VirtualCamera>& c) { return !c; });
    std::erase_if(m_Brains, [](const Ref<CameraBrain>& b) { return !b; });
    // Every active camera moves, not only the live one, so that a switch lands on a camera already in place.
    for (VirtualCamera* camera : ActiveCameras())
        camera->UpdateState(dt);
    // Handles: a brain's listener may destroy or disable other brains.
    const std::vector<Ref<CameraBrain>> brains = m_Brains;
    for (const Ref<CameraBrain>& b : brains)
        if (CameraBrain* brain = b.Get(); brain && brain->IsActiveAndEnabled()) {
            // Asked again for each brain: a listener of an earlier brain may have switched cameras on or off.
            VirtualCamera* best = Best();
            if (best && !best->HasState()) best->UpdateState(0.f);
            brain->Apply(best, dt);
        }
}

} // namespace Engine
