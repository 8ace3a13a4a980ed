#pragma once
// Drives the Showcase scene, the sample of what the engine draws: it runs the runners down the track and back,
// counts clicks of the scene's button (a by-name call from the button's onClick) into a label, bursts the confetti,
// runs a "3, 2, 1, GO!" countdown in a mesh text, and in development runs shows a row of developer buttons along
// the bottom of the screen (confetti, countdown, camera, pause, quit).
//
// Scene files: "ShowcaseController": {"label": {"object": "Canvas/Panel/Label"},
//   "confetti": {"object": "Confetti"}, "countdown": {"object": "Countdown"},
//   "runners": [{"object": "Runners/Runner 1"}], "runSpeed": 2.5, "trackStart": 0, "trackEnd": 24,
//   "cameras": [{"object": "Rig/Follow Cam"}, {"object": "Rig/Wide Cam"}]}
//
// It has a folder of its own because it is a sample, not a subsystem: it uses the UI, particles and the camera
// rig together, so inside any of their folders it would make one subsystem depend on its siblings.

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"

#include <string>
#include <vector>

namespace Engine {

class MeshText;
class ParticleEffect;
class UiText;
class VirtualCamera;

class ShowcaseController : public Behaviour {
    ENGINE_CLASS(ShowcaseController, Behaviour)
public:
    /// Pixels (origin top-left) from the bottom of the screen to the top of the developer buttons' row.
    static constexpr float c_DeveloperRowOffset = 104.f;
    /// Pixels: the developer buttons' height.
    static constexpr float c_DeveloperButtonHeight = 96.f;
    /// The developer buttons, left to right.
    static constexpr const char* c_DeveloperButtons[] = {"Confetti", "3-2-1", "Camera", "Pause", "Quit"};

    static void Reflect(ClassBuilder<ShowcaseController>& r);

    /// The button's call: one more click in the label, confetti and a countdown.
    void OnButton();
    /// Bursts the confetti from the start.
    void BurstConfetti();
    /// Starts "3, 2, 1, GO!" in the countdown text.
    void StartCountdown();
    /// Gives the next virtual camera the highest priority (the brain blends to it).
    void NextCamera();
    /// Clicks of the button so far.
    int Clicks() const { return m_Clicks; }

    void OnCreate() override;
    void OnFrame() override;
    void OnOverlay() override;

private:
    void CountdownTick();

    Ref<UiText> m_Label;
    Ref<ParticleEffect> m_Confetti;
    Ref<MeshText> m_Countdown;
    std::vector<Ref<SceneObject>> m_Runners;
    std::vector<Ref<VirtualCamera>> m_Cameras;
    /// units per second along +Z
    float m_RunSpeed = 2.5f;
    /// z where the runners start and turn back
    float m_TrackStart = 0.f;
    float m_TrackEnd = 24.f;

    int m_Clicks = 0;
    int m_CountdownStep = 0;
    size_t m_LiveCamera = 0;
    std::vector<float> m_RunnerPhases;  // units along the course, one per runner
    std::vector<float> m_RunnerHeights; // the scene's y of each runner, where it lands between hops
};

} // namespace Engine
