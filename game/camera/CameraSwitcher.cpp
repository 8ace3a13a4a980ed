/*
 * Switches views by activating the object of one list entry and deactivating the others.
 * SetCameraIndex checks an index, stores it and applies it through UpdateCameras, whereas
 * SetCurrentCamIndex just stores it, so UpdateCameras has to follow.
 */
#include "game/camera/CameraSwitcher.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

ENGINE_REGISTER(CameraSwitcher)

void CameraSwitcher::Reflect(Engine::ClassBuilder<CameraSwitcher>& r) {
    r.Field("_forceCamera", &CameraSwitcher::_forceCamera);
    r.Field("_cameras", &CameraSwitcher::_cameras);
    r.Field("_currentCamIndex", &CameraSwitcher::_currentCamIndex);
    r.Method("UpdateCameras", &CameraSwitcher::UpdateCameras);
    r.Method("Refresh", &CameraSwitcher::Refresh);
}

void CameraSwitcher::UpdateCameras() {
    // An empty reference is skipped but still takes up its index, so the other cameras keep their
    // numbers.
    for (size_t i = 0; i < _cameras.size(); ++i)
        if (Engine::VirtualCamera* camera = _cameras[i].Get())
            camera->Object().SetActive(static_cast<int>(i) == _currentCamIndex);
}

void CameraSwitcher::SetCameraIndex(int idx) {
    if (idx < 0 || idx >= static_cast<int>(_cameras.size())) {
        Engine::Log::Error("CameraSwitch don't have a camera with index : {}", idx);
        return;
    }
    _currentCamIndex = idx;
    UpdateCameras();
}
