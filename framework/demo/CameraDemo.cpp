/*
 * Lets keys drive the scene's cameras. At creation it finds the main camera, initialises it and
 * keeps a weak handle; each frame it reads the keys, switches virtual cameras by rewriting their
 * priorities, and asks the main camera for shakes. Without a main camera, switching still works
 * and the shake keys do nothing.
 */
#include "framework/demo/CameraDemo.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace BaseTemplate::Demo {

ENGINE_REGISTER(CameraDemo)

void CameraDemo::Reflect(Engine::ClassBuilder<CameraDemo>& r) {
    r.Field("m_VirtualCams", &CameraDemo::m_VirtualCams);
    r.Field("m_ActiveCamID", &CameraDemo::m_ActiveCamID);
}

void CameraDemo::OnCreate() {
    GetWorld().SetTargetFrameRate(60);
    Rendering::MainCamera* camera = Rendering::MainCamera::Instance(GetWorld());
    if (!camera) return; // already logged by the lookup
    m_MainCamera = camera->Handle<Rendering::MainCamera>();
    camera->Init();
}

void CameraDemo::SwitchCamera() {
    const int count = static_cast<int>(m_VirtualCams.size());
    if (count == 0) {
        Engine::Log::Warning("CameraDemo on '{}' has no virtual cameras to switch between", Object().Name());
        return;
    }
    // The second modulo brings a negative ID from the scene file into range: with 3 cameras, -5
    // gives -4 % 3 = -1, then (-1 + 3) % 3 = 2.
    m_ActiveCamID = ((m_ActiveCamID + 1) % count + count) % count;
    // A camera that is gone keeps its slot and can still be chosen; every live one then gets 0.
    for (int i = 0; i < count; ++i)
        if (Engine::VirtualCamera* cam = m_VirtualCams[static_cast<size_t>(i)].Get())
            cam->SetPriority(i == m_ActiveCamID ? 1 : 0);
    const Engine::VirtualCamera* active = m_VirtualCams[static_cast<size_t>(m_ActiveCamID)].Get();
    Engine::Log::Info("Camera demo: camera {} ({}) active", m_ActiveCamID, active ? active->Object().Name() : "gone");
}

void CameraDemo::OnFrame() {
    const Engine::Input& input = GetInput();
    if (input.KeyDown("S")) SwitchCamera();
    Rendering::MainCamera* camera = m_MainCamera.Get();
    if (input.KeyDown("D") && camera) {
        Engine::Log::Info("Camera demo: default shake");
        camera->Shake();
    }
    if (input.KeyDown("F") && camera) {
        Engine::Log::Info("Camera demo: \"Strong\" shake");
        camera->Shake("Strong");
    }
}

} // namespace BaseTemplate::Demo
