#pragma once
// Moves a camera between a close pose and a wide pose until every marker of a CameraBounds fits in view: each
// frame the zoom (0 close, 1 wide) grows by _speed while a marker is outside the tolerance box, and, with
// _continuousRecalculation, shrinks while every marker sits well inside (within 10..90 % of the view). Once it has
// settled (after the first 0.1 s of real time) the zoom is stored as "last_cam_zoom", so the next level starts from
// it (the camera is placed there at the first frame), and the focus stops unless it recalculates continuously. Markers
// that cannot all fit stop it at the wide pose (one warning) instead of testing for ever. "All in view : True" /
// "False" is logged when it changes.
//
// Scene files: "CameraAutoFocus": {"_bounds": {"object": ...}, "_cam": {"object": ...}, "_camTransform": ...,
//   "_closeCamTransform": ..., "_largeCamTransform": ..., "_keepValueBetweenLevels": true, "_widthTolerance": 0.2,
//   "_heightTolerance": 0.2, "_speed": 0.05, "_cameraZoomAdvancement": 1, "_continuousRecalculation": false}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraBounds.h"

#include <optional>

class CameraAutoFocus : public Engine::Behaviour {
    ENGINE_CLASS(CameraAutoFocus, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<CameraAutoFocus>& r);

    /// The stored-settings key of the zoom kept between levels.
    static constexpr const char* c_LastZoomKey = "last_cam_zoom";

    Engine::Ref<CameraBounds> _bounds;
    /// the camera the markers are tested with
    Engine::Ref<Engine::Camera> _cam;
    /// what is moved, and the two poses it moves between
    Engine::Ref<Engine::SceneObject> _camTransform, _closeCamTransform, _largeCamTransform;
    bool _keepValueBetweenLevels = true;
    /// margins, fractions of the view (0..0.5)
    float _widthTolerance = 0.2f;
    float _heightTolerance = 0.2f;
    /// zoom change per frame
    float _speed = 0.05f;
    /// 0 the close pose, 1 the wide pose
    float _cameraZoomAdvancement = 1.f;
    /// the zoom has settled
    bool _done = false;
    bool _continuousRecalculation = false;

    /// Every marker inside the tolerance box and in front of the camera (logs the result when it changes).
    bool AreBoundsInVew();
    /// Every marker in front of the camera and within 10..90 % of the view.
    bool AreBoundsTooCentered() const;
    /// Puts _camTransform between the two poses at the current zoom (clamped to 0..1).
    void PlaceCamera();

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    std::optional<bool> m_LastInView;
    bool m_WarnedLimit = false;
};
