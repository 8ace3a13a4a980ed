#pragma once
// Fits a virtual camera to the screen's shape once, at its first frame: tall, narrow screens (width ÷ height below
// 0.45461202, e.g. 1080 × 2400) take the narrow-aspect pose, wider ones (above 0.5622189, e.g. 9 : 16) the
// wide-aspect pose, and those in between the pose blended between them.
//
// Scene files: "CameraAutoSwitch": {"_virtualCamera": {"object": ...}, "_cameraNarrowAspect": {"object": ...},
//   "_cameraWideAspect": {"object": ...}}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"

class CameraAutoSwitch : public Engine::Behaviour {
    ENGINE_CLASS(CameraAutoSwitch, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<CameraAutoSwitch>& r);

    static constexpr float c_NarrowAspect = 0.45461202f;
    static constexpr float c_WideAspect = 0.5622189f;
    static constexpr float c_AspectSpan = 0.10760689f;

    /// 0 (narrow pose) .. 1 (wide pose) for a screen of this width ÷ height.
    static float BlendForAspect(float aspect);

    Engine::Ref<Engine::SceneObject> _virtualCamera, _cameraNarrowAspect, _cameraWideAspect;

    Engine::SceneObject* CameraNarrowAspect() const { return _cameraNarrowAspect.Get(); }
    Engine::SceneObject* CameraWideAspect() const { return _cameraWideAspect.Get(); }
    Engine::SceneObject* VirtualCamera() const { return _virtualCamera.Get(); }

    /// Places the virtual camera for the World's screen now.
    void Apply();

    void OnFirstFrame() override { Apply(); }
};
