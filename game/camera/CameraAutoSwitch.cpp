/*
 * Interpolates a virtual camera's position and rotation between two authored poses according to
 * the screen's proportions. Apply resolves the three references, turns the aspect into a weight
 * through BlendForAspect and writes the camera's transform; a later change of screen size shows
 * only when Apply runs again.
 */
#include "game/camera/CameraAutoSwitch.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

ENGINE_REGISTER(CameraAutoSwitch)

void CameraAutoSwitch::Reflect(Engine::ClassBuilder<CameraAutoSwitch>& r) {
    r.Field("_virtualCamera", &CameraAutoSwitch::_virtualCamera);
    r.Field("_cameraNarrowAspect", &CameraAutoSwitch::_cameraNarrowAspect);
    r.Field("_cameraWideAspect", &CameraAutoSwitch::_cameraWideAspect);
}

float CameraAutoSwitch::BlendForAspect(float aspect) {
    if (aspect < c_NarrowAspect) return 0.f;
    if (aspect > c_WideAspect) return 1.f;
    // An aspect of 0.5 gives (0.5 − 0.45461202) ÷ 0.10760689 ≈ 0.42. c_AspectSpan has to match the
    // difference of the two limits, or the pose jumps at c_WideAspect.
    return (aspect - c_NarrowAspect) / c_AspectSpan;
}

void CameraAutoSwitch::Apply() {
    Engine::SceneObject* camera = _virtualCamera.Get();
    Engine::SceneObject* narrow = _cameraNarrowAspect.Get();
    Engine::SceneObject* wide = _cameraWideAspect.Get();
    if (!camera || !narrow || !wide) {
        Engine::Log::Warning("CameraAutoSwitch '{}': the virtual camera or a pose is missing; the camera stays",
                             Object().Name());
        return;
    }
    Engine::World& world = GetWorld();
    // A height of 0 counts as 1, which keeps the division defined.
    const float aspect =
        static_cast<float>(world.ScreenWidth()) / static_cast<float>(std::max(1, world.ScreenHeight()));
    const float t = BlendForAspect(aspect);
    camera->SetPositionAndRotation(glm::mix(narrow->Position(), wide->Position(), t),
                                   glm::slerp(narrow->Rotation(), wide->Rotation(), t));
}
