#pragma once
// The camera demo: S switches to the next virtual camera (by priority), D shakes the view with the default
// profile, F with the "Strong" one.
//
// Scene files: "CameraDemo": {"m_VirtualCams": [{"object": "Cameras/Front"}, ...], "m_ActiveCamID": 0}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "engine/services/VirtualCamera.h"
#include "framework/rendering/MainCamera.h"

#include <vector>

namespace BaseTemplate::Demo {

class CameraDemo : public Engine::Behaviour {
    ENGINE_CLASS(CameraDemo, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<CameraDemo>& r);
    void OnCreate() override;
    void OnFrame() override;

    /// The next camera gets priority 1, every other 0; with no cameras it warns and changes nothing.
    void SwitchCamera();
    int ActiveCamID() const { return m_ActiveCamID; }

private:
    std::vector<Engine::Ref<Engine::VirtualCamera>> m_VirtualCams;
    int m_ActiveCamID = 0;
    Engine::Ref<Rendering::MainCamera> m_MainCamera;
};

} // namespace BaseTemplate::Demo
