/*
 * Drives camera shakes by writing gains to the noise component of the live virtual camera. Init
 * builds the table of named profiles and listens to the camera brain, whose notifications lead to
 * SetActiveVirtualCamera and so pick the noise to drive. A shake request looks its ID up in that
 * table, stores the profile's numbers and sets the starting gains; OnFrame then advances the
 * timer, fades the gains if asked and ends the shake.
 */
#include "framework/rendering/MainCamera.h"

#include "engine/core/Log.h"

// Sections: designer fields · set-up · shaking · frame tick

namespace BaseTemplate::Rendering {

ENGINE_REGISTER(MainCamera)

// -- designer fields -------------------------------------------------------------------------------------------

void MainCamera::Reflect(Engine::ClassBuilder<MainCamera>& r) {
    r.Field("m_VirtualCameraBrain", &MainCamera::m_VirtualCameraBrain);
    r.Field("m_DefaultShake", &MainCamera::m_DefaultShake);
    r.Field("m_AdditionalShakes", &MainCamera::m_AdditionalShakes);
    // For scenes that wire the call themselves (a button, a scheduled call).
    r.Method("SetActiveVirtualCamera", &MainCamera::SetActiveVirtualCamera);
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    r.Method("Shake", static_cast<void (MainCamera::*)()>(&MainCamera::Shake));
}

// -- set-up ----------------------------------------------------------------------------------------------------

void MainCamera::Init() {
    Engine::Camera* camera = Object().Get<Engine::Camera>();
    m_Camera = camera ? camera->Handle<Engine::Camera>() : Engine::Ref<Engine::Camera>();
    if (!camera) Engine::Log::Warning("MainCamera on '{}' has no Camera on its object", Object().Name());

    // Clearing lets Init run again: leftover IDs would make the extra shakes look like duplicates.
    m_ShakeProfilesDict.clear();
    // Goes in first, so an extra with the same ID is skipped and does not replace it. Shake() asks
    // for the literal "Default", so one of the entries must carry that ID.
    m_ShakeProfilesDict[m_DefaultShake.ID] = m_DefaultShake.Profile;
    for (const ShakeProfileID& extra : m_AdditionalShakes) {
        if (m_ShakeProfilesDict.contains(extra.ID)) {
            Engine::Log::Warning("The Shake Profile \"{}\" can't be added because the profile list already contains "
                                 "this ID",
                                 extra.ID);
            continue;
        }
        m_ShakeProfilesDict[extra.ID] = extra.Profile;
    }

    // Scene files cannot bind the rig's camera-activated notification to a method, so the camera listens itself:
    // every virtual camera the brain goes live on becomes the one shakes are applied to.
    if (m_ListenedBrain) m_ListenedBrain->RemoveCameraActivatedListener(m_BrainListener);
    // Kept apart from m_VirtualCameraBrain so that a repeated Init removes the listener from the
    // brain that holds it, even if the field has changed since.
    m_ListenedBrain = m_VirtualCameraBrain;
    m_BrainListener = 0;
    if (Engine::CameraBrain* brain = m_VirtualCameraBrain.Get())
        m_BrainListener = brain->AddCameraActivatedListener(
            [this](Engine::VirtualCamera* now, Engine::VirtualCamera*) {
                if (now) SetActiveVirtualCamera();
            },
            Handle());

    ResetNoiseValues();
}

void MainCamera::SetActiveVirtualCamera() {
    // Must come before the refs move on: it zeroes the gains of the camera being left, which would
    // otherwise keep their last values.
    if (m_VirtualCamera) ResetNoiseValues();
    Engine::CameraBrain* brain = m_VirtualCameraBrain.Get();
    Engine::VirtualCamera* live = brain ? brain->ActiveVirtualCamera() : nullptr;
    if (!live) {
        // With both refs empty HasNoise() is false, so OnFrame returns early and writes no gains.
        m_VirtualCamera.Reset();
        m_NoiseModule.Reset();
        Engine::Log::Error("MainCamera on '{}': {}", Object().Name(),
                           brain ? "the camera brain shows no virtual camera"
                                 : "no camera brain (m_VirtualCameraBrain)");
        return;
    }
    m_VirtualCamera = live->Handle<Engine::VirtualCamera>();
    Engine::CameraNoise* noise = live->Get<Engine::CameraNoise>();
    m_NoiseModule = noise ? noise->Handle<Engine::CameraNoise>() : Engine::Ref<Engine::CameraNoise>();
}

// -- shaking ---------------------------------------------------------------------------------------------------

void MainCamera::Shake() { Shake(std::string("Default")); }

void MainCamera::Shake(const std::string& _ProfileID) {
    auto it = m_ShakeProfilesDict.find(_ProfileID);
    // An ID can be in the table while its record reference is empty, so both cases must stop
    // before the dereference below.
    if (it == m_ShakeProfilesDict.end() || !it->second) {
        Engine::Log::Error("MainCamera: no shake profile \"{}\"{}", _ProfileID,
                           it == m_ShakeProfilesDict.end() ? "" : " (its profile record is missing)");
        return;
    }
    Shake(*it->second);
}

void MainCamera::Shake(const ShakeProfile& _Profile) {
    SetNoiseValues(_Profile.ShakeDuration, _Profile.ShakeAmplitude, _Profile.ShakeFrequency, _Profile.IsFadingOut);
}

// A new shake replaces the running one and restarts its clock. The numbers are copied, so later
// edits to the profile do not reach a shake already running.
void MainCamera::SetNoiseValues(float _ShakeDuration, float _ShakeAmplitude, float _ShakeFrequency, bool _IsFadingOut) {
    m_Duration = _ShakeDuration;
    m_StartAmplitude = _ShakeAmplitude;
    m_StartFrequency = _ShakeFrequency;
    m_IsFadingOut = _IsFadingOut;
    m_ElapsedTime = 0.f;
    m_HasToShake = true;
    // A shake that does not fade gets its gains only here; OnFrame rewrites them just for fading
    // ones.
    if (HasNoise()) {
        m_NoiseModule->SetAmplitudeGain(m_StartAmplitude);
        m_NoiseModule->SetFrequencyGain(m_StartFrequency);
    }
}

void MainCamera::ResetNoiseValues() {
    m_HasToShake = false;
    m_ElapsedTime = 0.f;
    if (HasNoise()) {
        m_NoiseModule->SetAmplitudeGain(0.f);
        m_NoiseModule->SetFrequencyGain(0.f);
    }
}

// -- frame tick ------------------------------------------------------------------------------------------------

void MainCamera::OnFrame() {
    if (!HasNoise() || !m_HasToShake) return;
    // Tested before the division below, so a duration of 0 ends the shake on this tick and never
    // divides.
    if (m_ElapsedTime >= m_Duration) {
        ResetNoiseValues();
        return;
    }
    if (m_IsFadingOut) {
        // With duration 2, amplitude 0.1 and frequency 3, an elapsed 0.5 s gives 0.25, so the
        // gains become 0.075 and 2.25.
        m_Percent = m_ElapsedTime / m_Duration;
        m_NoiseModule->SetAmplitudeGain(Engine::Lerp(m_StartAmplitude, 0.f, m_Percent));
        m_NoiseModule->SetFrequencyGain(Engine::Lerp(m_StartFrequency, 0.f, m_Percent));
    }
    // Advanced last, so the first tick of a shake still uses elapsed time 0 and the full gains.
    m_ElapsedTime += GetTime().deltaTime;
}

} // namespace BaseTemplate::Rendering

// -- ShakeProfileID in files -----------------------------------------------------------------------------------

using ShakeProfileID = BaseTemplate::Rendering::MainCamera::ShakeProfileID;
using ProfileTraits = Engine::FieldTraits<Engine::RecordRef<BaseTemplate::Rendering::ShakeProfile>>;

Engine::Json Engine::FieldTraits<ShakeProfileID>::ToJson(const ShakeProfileID& v) {
    return Json{{"ID", v.ID}, {"Profile", ProfileTraits::ToJson(v.Profile)}};
}

std::string Engine::FieldTraits<ShakeProfileID>::FromJson(const Json& j, ReferenceResolver* r, ShakeProfileID& out) {
    if (!j.is_object()) return "expected a shake profile {\"ID\": \"Default\", \"Profile\": {\"record\": \"...\"}}";
    // Works on a copy of `out`: keys absent from the JSON keep their old values, and an error in
    // any key leaves `out` untouched.
    ShakeProfileID value = out;
    for (const auto& [key, item] : j.items()) {
        std::string err;
        if (key == "ID")
            err = FieldTraits<std::string>::FromJson(item, r, value.ID);
        else if (key == "Profile")
            err = ProfileTraits::FromJson(item, r, value.Profile);
        else
            err = "unknown key (expected ID, Profile)";
        if (!err.empty()) return key + ": " + err;
    }
    out = std::move(value);
    return {};
}
