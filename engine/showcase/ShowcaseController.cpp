/*
 * Animates a demo scene: OnCreate() records each runner's phase and height and starts the
 * countdown, and OnFrame() moves the runners from those records. OnButton() and the developer row
 * drawn by OnOverlay() end in the same BurstConfetti() and StartCountdown(). The countdown keeps
 * itself going, each CountdownTick() scheduling the next by name. Phases and heights match runners
 * by index, so OnCreate() must come before OnFrame().
 */
#include "engine/showcase/ShowcaseController.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/core/World.h"
#include "engine/services/VirtualCamera.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/OverlayGui.h"
#include "engine/ui/UiText.h"

#include <cmath>
#include <iterator>

namespace Engine {
namespace {

// Seconds between the countdown's words.
constexpr float c_CountdownStep = 0.4f;
constexpr const char* c_CountdownWords[] = {"3", "2", "1", "GO!"};

} // namespace

ENGINE_REGISTER(ShowcaseController)

void ShowcaseController::Reflect(ClassBuilder<ShowcaseController>& r) {
    r.Field("label", &ShowcaseController::m_Label);
    r.Field("confetti", &ShowcaseController::m_Confetti);
    r.Field("countdown", &ShowcaseController::m_Countdown);
    r.Field("runners", &ShowcaseController::m_Runners);
    r.Field("cameras", &ShowcaseController::m_Cameras);
    r.Field("runSpeed", &ShowcaseController::m_RunSpeed).Range(0.0, 100.0);
    r.Field("trackStart", &ShowcaseController::m_TrackStart);
    r.Field("trackEnd", &ShowcaseController::m_TrackEnd);
    r.Method("OnButton", &ShowcaseController::OnButton);
    r.Method("BurstConfetti", &ShowcaseController::BurstConfetti);
    r.Method("StartCountdown", &ShowcaseController::StartCountdown);
    r.Method("NextCamera", &ShowcaseController::NextCamera);
    // Keep this name equal to the string passed to Schedule() and Cancel().
    r.Method("CountdownTick", &ShowcaseController::CountdownTick);
}

void ShowcaseController::OnCreate() {
    // Each runner starts where the scene put it, so they run side by side but not in step.
    for (const Ref<SceneObject>& runner : m_Runners) {
        // An empty slot still gets an entry, which keeps index i of both vectors on runner i.
        m_RunnerPhases.push_back(runner ? runner->Position().z - m_TrackStart : 0.f);
        m_RunnerHeights.push_back(runner ? runner->Position().y : 0.f);
    }
    StartCountdown();
}

void ShowcaseController::OnFrame() {
    const float length = m_TrackEnd - m_TrackStart;
    // The wrap below divides by the length, and a zero length would turn positions into NaN.
    if (length <= 0.f) return;
    const float dt = GetTime().deltaTime;
    for (size_t i = 0; i < m_Runners.size(); ++i) {
        SceneObject* runner = m_Runners[i].Get();
        if (!runner) continue;
        // Down the track and back: the phase runs over twice the length.
        float& phase = m_RunnerPhases[i];
        // At 2.5 units per second, runners 0, 1 and 2 do 2.5, 2.7 and 2.9. On a track from 0 to 24
        // the phase wraps at 48, and phase 30 means 18 units along, heading back.
        phase = std::fmod(phase + m_RunSpeed * (1.f + 0.08f * float(i)) * dt, 2.f * length);
        const bool back = phase > length;
        const float along = back ? 2.f * length - phase : phase;
        Vec3 p = runner->Position();
        p.z = m_TrackStart + along;
        // A little hop with every stride.
        p.y = m_RunnerHeights[i] + 0.12f * std::abs(std::sin(phase * 2.2f));
        runner->SetPosition(p);
        runner->SetEuler({0.f, back ? 180.f : 0.f, 0.f});
    }
}

void ShowcaseController::OnButton() {
    ++m_Clicks;
    if (UiText* label = m_Label.Get())
        label->SetText(m_Clicks == 1 ? "Clicked once!" : "Clicked " + std::to_string(m_Clicks) + " times!");
    BurstConfetti();
    StartCountdown();
}

void ShowcaseController::BurstConfetti() {
    if (ParticleEffect* confetti = m_Confetti.Get()) {
        // A burst already flying carries on; a new one starts from the top of the cycle.
        confetti->Stop();
        confetti->Play();
    }
}

void ShowcaseController::StartCountdown() {
    // Drops a tick still pending from an earlier run; otherwise two chains would advance the same
    // step.
    Cancel("CountdownTick");
    m_CountdownStep = 0;
    CountdownTick();
}

// Shows "3" at 0 s, "2" at 0.4, "1" at 0.8 and "GO!" at 1.2, then clears the text at 2.4. Without
// a text it returns before scheduling, which ends the chain.
void ShowcaseController::CountdownTick() {
    MeshText* text = m_Countdown.Get();
    if (!text) return;
    const int words = int(std::size(c_CountdownWords));
    if (m_CountdownStep < words) {
        text->SetText(c_CountdownWords[m_CountdownStep]);
        // "GO!" stays up a little longer than the numbers.
        Schedule("CountdownTick", m_CountdownStep == words - 1 ? c_CountdownStep * 3.f : c_CountdownStep);
        ++m_CountdownStep;
    } else {
        text->SetText("");
    }
}

void ShowcaseController::NextCamera() {
    if (m_Cameras.empty()) return;
    m_LiveCamera = (m_LiveCamera + 1) % m_Cameras.size();
    // The whole list is rewritten so that the camera that was live drops back to 10.
    for (size_t i = 0; i < m_Cameras.size(); ++i)
        if (VirtualCamera* camera = m_Cameras[i].Get()) camera->SetPriority(i == m_LiveCamera ? 20 : 10);
}

void ShowcaseController::OnOverlay() {
    World& world = GetWorld();
    if (!world.Desc().development) return;
    OverlayGui& gui = OverlayGui::Of(world);
    const int count = int(std::size(c_DeveloperButtons));
    const float width = float(world.ScreenWidth()) / float(count);
    const float top = float(world.ScreenHeight()) - c_DeveloperRowOffset;
    for (int i = 0; i < count; ++i) {
        if (!gui.Button({float(i) * width, top, width, c_DeveloperButtonHeight}, c_DeveloperButtons[i], 22.f)) continue;
        // The cases follow the order of c_DeveloperButtons; change both together.
        switch (i) {
        case 0:
            BurstConfetti();
            break;
        case 1:
            StartCountdown();
            break;
        case 2:
            NextCamera();
            break;
        case 3:
            world.GetTime().timeScale = world.GetTime().timeScale > 0.f ? 0.f : 1.f;
            break;
        case 4:
            world.RequestQuit();
            break;
        }
    }
    gui.Label({8.f, 8.f, 300.f, 28.f}, "Clicks: " + std::to_string(m_Clicks), 22.f, {}, OverlayAlign::LEFT);
}

} // namespace Engine
