/*
 * Each frame tests the markers' viewport positions, steps a single zoom value up or down, and
 * blends the moved object between the close and wide poses by it. A frame that needs no further
 * step counts as settled, and only then may the zoom be stored and the focus end. A step is judged
 * by the next frame's test.
 */
#include "game/camera/CameraAutoFocus.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"

#include <algorithm>

ENGINE_REGISTER(CameraAutoFocus)

void CameraAutoFocus::Reflect(Engine::ClassBuilder<CameraAutoFocus>& r) {
    r.Field("_bounds", &CameraAutoFocus::_bounds);
    r.Field("_cam", &CameraAutoFocus::_cam);
    r.Field("_camTransform", &CameraAutoFocus::_camTransform);
    r.Field("_closeCamTransform", &CameraAutoFocus::_closeCamTransform);
    r.Field("_largeCamTransform", &CameraAutoFocus::_largeCamTransform);
    r.Field("_keepValueBetweenLevels", &CameraAutoFocus::_keepValueBetweenLevels);
    r.Field("_widthTolerance", &CameraAutoFocus::_widthTolerance);
    r.Field("_heightTolerance", &CameraAutoFocus::_heightTolerance);
    r.Field("_speed", &CameraAutoFocus::_speed);
    r.Field("_cameraZoomAdvancement", &CameraAutoFocus::_cameraZoomAdvancement);
    r.Field("_done", &CameraAutoFocus::_done);
    r.Field("_continuousRecalculation", &CameraAutoFocus::_continuousRecalculation);
}

void CameraAutoFocus::OnFirstFrame() {
    if (!_keepValueBetweenLevels) return;
    // With nothing stored yet the zoom becomes 0, replacing the scene's own value, so the search
    // starts at the close pose.
    _cameraZoomAdvancement = Engine::Settings::Of(GetWorld()).GetFloat(c_LastZoomKey, 0.f);
    // Start where the last level ended, not wherever the scene left the camera.
    PlaceCamera();
}

void CameraAutoFocus::OnFrame() {
    bool settle = false;
    // _done comes first, so a finished focus skips the projection work and the logging.
    if (!_done && !AreBoundsInVew()) {
        if (_cameraZoomAdvancement < 1.f) {
            // The step is per frame, not per second: at _speed 0.05, going from 0 to 1 takes about
            // 20 frames.
            _cameraZoomAdvancement = std::min(1.f, _cameraZoomAdvancement + _speed);
            PlaceCamera();
        } else {
            // Wide open and still not everything fits: this is as far as the camera goes.
            if (!m_WarnedLimit)
                Engine::Log::Warning(
                    "CameraAutoFocus '{}': the markers do not fit even in the wide pose; stopping there",
                    Object().Name());
            m_WarnedLimit = true;
            PlaceCamera();
            settle = true;
        }
    } else if (!_done && _continuousRecalculation && AreBoundsTooCentered() && _cameraZoomAdvancement > 0.f) {
        _cameraZoomAdvancement = std::max(0.f, _cameraZoomAdvancement - _speed);
        PlaceCamera();
    } else {
        settle = true;
    }
    if (!settle) return;
    // Until this time has passed nothing is stored or finished, so the test simply runs again next
    // frame.
    if (GetWorld().GetTime().realtimeSinceStartup > 0.1) {
        // Reads _done before the line below sets it, so a one-off focus stores its zoom once,
        // while a continuous one stores it on every settled frame.
        if (!_done && _keepValueBetweenLevels)
            Engine::Settings::Of(GetWorld()).SetFloat(c_LastZoomKey, _cameraZoomAdvancement);
        if (!_continuousRecalculation) _done = true;
    }
}

void CameraAutoFocus::PlaceCamera() {
    Engine::SceneObject* moved = _camTransform.Get();
    Engine::SceneObject* close = _closeCamTransform.Get();
    Engine::SceneObject* wide = _largeCamTransform.Get();
    if (!moved || !close || !wide) return;
    const float t = std::clamp(_cameraZoomAdvancement, 0.f, 1.f);
    moved->SetPositionAndRotation(glm::mix(close->Position(), wide->Position(), t),
                                  glm::slerp(close->Rotation(), wide->Rotation(), t));
}

bool CameraAutoFocus::AreBoundsInVew() {
    // A missing camera or bounds counts as in view, so the zoom settles instead of widening.
    bool inView = true;
    if (Engine::Camera* cam = _cam.Get(); cam && _bounds) {
        for (const Engine::Ref<Engine::SceneObject>& marker : _bounds->BoundsObject()) {
            if (!marker) continue;
            const Engine::Vec3 v = cam->WorldToViewportPoint(marker->Position());
            // Depth is checked too, as a point behind the camera can still project into the box.
            // With a tolerance of 0.2, x = 0.85 fails because it exceeds 0.8.
            if (v.z <= 0.f || v.x < _widthTolerance || v.x > 1.f - _widthTolerance || v.y < _heightTolerance ||
                v.y > 1.f - _heightTolerance) {
                inView = false;
                break;
            }
        }
    }
    // The optional starts empty and so differs from either result, which makes the first test log.
    if (m_LastInView != inView) Engine::Log::Info("All in view : {}", inView ? "True" : "False");
    m_LastInView = inView;
    return inView;
}

bool CameraAutoFocus::AreBoundsTooCentered() const {
    const Engine::Camera* cam = _cam.Get();
    // The opposite default to AreBoundsInVew: without a camera or bounds the zoom must not shrink.
    if (!cam || !_bounds) return false;
    for (const Engine::Ref<Engine::SceneObject>& marker : _bounds->BoundsObject()) {
        if (!marker) continue;
        const Engine::Vec3 v = cam->WorldToViewportPoint(marker->Position());
        if (v.z <= 0.f || v.x < 0.1f || v.x > 0.9f || v.y < 0.1f || v.y > 0.9f) return false;
    }
    return true;
}
