#pragma once
// The virtual camera rig of a World. Virtual cameras (VirtualCamera) say where the view could be; a brain
// (CameraBrain) on the render camera's object shows the best of them; a CameraNoise on a virtual camera shakes it.
//
// Once per frame, after everything else has moved (the World's end of frame, after tweens and destruction), the
// rig
//   1. moves every active virtual camera onto its follow and look-at targets (with damping) and adds its shake,
//   2. picks the live camera: the highest priority among active virtual cameras (enabled, on an object active in
//      the hierarchy); on a tie, the one activated most recently (made, enabled or its object activated),
//   3. places every active brain at the live camera (blending when it changed) and tells its listeners.
// The rig's order (ModuleOrder::CAMERA_RIG) puts it before the renderer; code that needs the camera placed sooner
// may call Update() itself, and a second call in the same frame does nothing.

#include "engine/core/Module.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine {

class CameraBrain;
class VirtualCamera;
class World;

class VirtualCameraRig final : public Module {
public:
    explicit VirtualCameraRig(World& world) : Module(world, ModuleOrder::CAMERA_RIG) {}

    /// The rig of `world` (made on first use).
    static VirtualCameraRig& Of(World& world);

    /// Runs the rig for this frame (see the top of this file); does nothing when it already ran this frame.
    void Update();
    void EndOfFrame() override { Update(); }

    /// The camera a brain would show now (see the top of this file), or nullptr when none is active.
    VirtualCamera* Best() const;
    /// The active virtual cameras, in the order they were activated.
    std::vector<VirtualCamera*> ActiveCameras() const;

    // -- internal: called by the behaviours as they start and stop taking part -------------------------------
    void Add(VirtualCamera& camera);
    void Remove(const VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(const CameraBrain& brain);
    /// Increasing numbers that order activations.
    uint64_t NextActivationStamp() { return ++m_LastStamp; }

private:
    std::vector<Ref<VirtualCamera>> m_Cameras;
    std::vector<Ref<CameraBrain>> m_Brains;
    uint64_t m_LastStamp = 0;
    bool m_HasRun = false;
    int64_t m_LastFrame = 0;
    double m_LastUnscaledTime = 0.0;
    double m_LastGameTime = 0.0;
};

} // namespace Engine
