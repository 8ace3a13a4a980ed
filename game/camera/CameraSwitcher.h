#pragma once
// Keeps exactly one virtual camera of a list active: the one at _currentCamIndex. SetCameraIndex outside the list
// logs "CameraSwitch don't have a camera with index : " with the index and keeps the current camera.
//
// Scene files: "CameraSwitcher": {"_forceCamera": false, "_cameras": [{"object": ...}], "_currentCamIndex": 0}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "engine/services/VirtualCamera.h"

#include <vector>

class CameraSwitcher : public Engine::Behaviour {
    ENGINE_CLASS(CameraSwitcher, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<CameraSwitcher>& r);

    int CurrentCamIndex() const { return _currentCamIndex; }
    void SetCurrentCamIndex(int index) { _currentCamIndex = index; }
    const std::vector<Engine::Ref<Engine::VirtualCamera>>& Cameras() const { return _cameras; }
    bool ForceCamera() const { return _forceCamera; }

    void OnFirstFrame() override { UpdateCameras(); }
    /// Nothing in the base; switchers that pick their camera themselves do it here.
    virtual void Refresh() {}
    /// Activates the current camera's object and deactivates the others'.
    virtual void UpdateCameras();
    /// Makes camera `idx` the current one (0 ≤ idx < count), else logs the error and keeps the current one.
    virtual void SetCameraIndex(int idx);

protected:
    bool _forceCamera = false;
    std::vector<Engine::Ref<Engine::VirtualCamera>> _cameras;
    int _currentCamIndex = 0;
};
