#pragma once
// The scene singleton on the object of the render camera. It shakes the view through the virtual camera rig: a
// shake sets the amplitude and frequency gains of the noise on the rig's current virtual camera for a while,
// holding them and then dropping them to 0, or fading both linearly to 0. Shakes are chosen by name from the
// profiles the designer lists.
//
// Scene files: "MainCamera": {"m_VirtualCameraBrain": {"object": "Main Camera"},
//   "m_DefaultShake": {"ID": "Default", "Profile": {"record": "DefaultShake"}},
//   "m_AdditionalShakes": [{"ID": "Crash", "Profile": {"record": "CrashShake"}}]}

#include "engine/core/ReferenceFields.h"
#include "engine/render/Camera.h"
#include "engine/scene/RecordRef.h"
#include "engine/services/CameraBrain.h"
#include "engine/services/CameraNoise.h"
#include "engine/services/VirtualCamera.h"
#include "framework/behaviours/MonoSingleton.h"
#include "framework/rendering/ShakeProfile.h"

#include <map>
#include <string>
#include <vector>

namespace BaseTemplate::Rendering {

class MainCamera : public Behaviours::MonoSingleton<MainCamera> {
    ENGINE_CLASS(MainCamera, Behaviours::MonoSingleton<MainCamera>)
public:
    /// A profile and the name it is shaken by.
    struct ShakeProfileID {
        std::string ID = "ShakeProfil_0";
        Engine::RecordRef<ShakeProfile> Profile;
    };

    static void Reflect(Engine::ClassBuilder<MainCamera>& r);

    /// Builds the profile table and stops any shake; runs before the first Shake (the game manager calls it).
    void Init();
    /// Takes the rig's live virtual camera as the one to shake (a running shake stops first).
    void SetActiveVirtualCamera();
    /// Shakes with the profile registered as "Default".
    void Shake();
    /// Shakes with the profile registered under `_ProfileID`; an unknown ID is logged as an error.
    void Shake(const std::string& _ProfileID);

    /// The render camera on this object, set by Init (nullptr when the object has none).
    Engine::Camera* Camera() const { return m_Camera.Get(); }
    /// True while a shake runs.
    bool IsShaking() const { return m_HasToShake; }
    /// The virtual camera shakes go to, or nullptr.
    Engine::VirtualCamera* ShakenCamera() const { return m_VirtualCamera.Get(); }

protected:
    void OnFrame() override;

private:
    void Shake(const ShakeProfile& _Profile);
    void SetNoiseValues(float _ShakeDuration, float _ShakeAmplitude, float _ShakeFrequency, bool _IsFadingOut);
    void ResetNoiseValues();
    bool HasNoise() const { return m_VirtualCamera && m_NoiseModule; }

    Engine::Ref<Engine::CameraBrain> m_VirtualCameraBrain;
    ShakeProfileID m_DefaultShake;
    std::vector<ShakeProfileID> m_AdditionalShakes;
    bool m_HasToShake = false;
    std::map<std::string, Engine::RecordRef<ShakeProfile>> m_ShakeProfilesDict;
    Engine::Ref<Engine::VirtualCamera> m_VirtualCamera;
    Engine::Ref<Engine::CameraNoise> m_NoiseModule;
    /// seconds since the running shake started
    float m_ElapsedTime = 0.f;
    bool m_IsFadingOut = false;
    /// seconds
    float m_Duration = 0.f;
    float m_StartAmplitude = 0.f;
    float m_StartFrequency = 0.f;
    /// 0..1 of the running fading shake
    float m_Percent = 0.f;
    Engine::Ref<Engine::Camera> m_Camera;
    /// The brain's camera-activated listener added by Init (0: none).
    int m_BrainListener = 0;
    Engine::Ref<Engine::CameraBrain> m_ListenedBrain;
};

} // namespace BaseTemplate::Rendering

template <> struct Engine::FieldTraits<BaseTemplate::Rendering::MainCamera::ShakeProfileID> {
    using Value = BaseTemplate::Rendering::MainCamera::ShakeProfileID;
    static constexpr FieldKind c_Kind = FieldKind::STRUCT;
    static Json ToJson(const Value& v);
    static std::string FromJson(const Json& j, ReferenceResolver* r, Value& out);
};
