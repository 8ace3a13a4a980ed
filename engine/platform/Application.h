#pragma once
// The game's frame loop around one World, written once over the platform it runs on (Platform: the SDL desktop
// window, or the null platform of headless runs; see Platform.h).
//
// Each frame: the platform's events become input (pointer, keys; losing focus releases everything; a resize
// changes the World's screen size; closing the window ends the run after that frame), the World steps by the
// measured frame time (the World caps it), the scene is drawn and the overlay pass runs (SceneRenderer, then
// ScreenFrame, at the World's end of frame), the platform shows the picture, and the loop waits to keep
// World::TargetFrameRate when one is set. With a screenshot path, the last frame is saved as PNG before it is shown,
// and the World steps by the fixed frame time instead, so that the picture shows the same moment of play on a slow
// machine (a software renderer) as on a fast one. Headless (the null platform): a fixed frame time (1/60 s), the null
// render device and no window; the overlay pass still runs, so scripted input can press developer buttons. A screenshot
// needs a window: a headless run asked for one logs a warning and saves nothing.
//
// When no display can be opened, Run() logs one line that names --headless and returns c_ExitNoDisplay (2).
// On exit (frame count reached, World::RequestQuit, window closed): the quit hooks run (World::Quit) and the
// stored settings are written.
//
// A seed makes a run repeat: it seeds the World's random generator and fixes the wall clock at
// SeededClockStartMs(seed), so that each seed plays its own race and the same seed the same one. A run without a seed
// gets one picked at start (logged) and keeps the real clock.
//
// Recording (recordTo) notes, before each step, the input events waiting for that frame and the frame time; a replay
// (replay) delivers them where the platform's events are delivered, steps by the recorded times for the recorded
// number of frames and checks the stored settings at the end (SessionRecording.h, docs/replays.md).

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SessionRecording.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

class Image;
class RenderDevice;

struct ApplicationDesc {
    /// the window's title
    std::string title = "Race";
    /// no window: fixed frame time, null renderer
    bool headless = false;
    /// development build: developer overlays on
    bool development = false;
    /// stored settings and event logs; empty: the platform's per-user folder (Platform::StorageFolder())
    std::filesystem::path dataFolder;
    /// scenes, templates, records, resources, fonts; empty: `content` beside the program (DefaultContentRoot())
    std::filesystem::path contentRoot;
    /// the scene to start with, by name; empty: build index 0
    std::string startScene;
    /// frames to run, ≥ 0; -1: until the game quits
    int frames = -1;
    /// where to save the last frame as PNG (windowed only); empty: no screenshot
    std::filesystem::path screenshot;
    /// seeds the World's random generator and fixes its wall clock, so that a run repeats; none: a seed picked at
    /// start (Application::PickSeed) and the real clock
    std::optional<uint32_t> seed;
    /// pixels, > 0: the window's size (and the screen size of a headless run); portrait by default
    int width = 540;
    int height = 960;
    /// wait for the display's refresh when showing a frame (windowed)
    bool vsync = true;
    /// the game's version: written into a recording, and a replay made by another version is refused
    std::string version;
    /// Records the session to this file (docs/replays.md); empty: no recording. A recorded run is seeded (a seed is
    /// picked when none is given), so its clock is fixed.
    std::filesystem::path recordTo;
    /// the command-line options that shaped the run (name → values), written into the recording
    nlohmann::ordered_json recordOptions = nlohmann::ordered_json::object();
    /// Plays this recording back: its seed, clock, screen size, stored settings and input replace the platform's
    /// (the platform's events other than closing are ignored), and the run ends with its last frame. The data
    /// folder must be fresh (no stored settings, no event log).
    std::shared_ptr<const SessionRecording> replay;
    /// Called once the World exists, before the start scene loads: install services, fakes, game modules.
    std::function<void(World&)> onWorldReady;
    /// Called before every frame (e.g. an autoplay pilot feeding an InputScript).
    std::function<void(World&)> beforeFrame;
    /// Called once the quit hooks have run, before the World goes (final checks, reports).
    std::function<void(World&)> beforeExit;
};

class Application {
public:
    static constexpr int c_ExitOk = 0;
    /// the start scene, the renderer or the settings could not be had
    static constexpr int c_ExitFailed = 1;
    /// no display for a windowed run
    static constexpr int c_ExitNoDisplay = 2;
    /// ms since the Unix epoch (2024-01-01 00:00 UTC): the wall clock's start in seeded runs, before the seed's share
    static constexpr int64_t c_SeededClockStartMs = 1704067200000;
    /// The fixed clock's start for `seed`: c_SeededClockStartMs + (seed mod 31 536 000) × 1001 ms, so that two seeds
    /// differ in their millisecond as well as their second and every start falls within about a year of 2024-01-01.
    static constexpr int64_t SeededClockStartMs(uint32_t seed) {
        return c_SeededClockStartMs + int64_t(seed % 31'536'000u) * 1001;
    }

    explicit Application(ApplicationDesc desc);

    /// Runs the game until it ends (see the top of this file) on the platform the description asks for (null when
    /// headless, else the desktop window); returns the process's exit status.
    int Run();
    /// The same on a platform already opened (Platform::Open), e.g. another backend or a test's scripted one.
    int Run(Platform& platform);
    /// Frames run by the last Run().
    int64_t FramesRun() const { return m_FramesRun; }
    const ApplicationDesc& Desc() const { return m_Desc; }

    /// The platform a description asks for (window title and size, vsync, headless).
    static PlatformDesc PlatformDescFor(const ApplicationDesc& desc);
    /// The data folder the description names (the platform's per-user folder when it names none).
    static std::filesystem::path DataFolderFor(const ApplicationDesc& desc);
    /// The World a description makes (before any window exists: screen size as the description says).
    static WorldDesc WorldDescFor(const ApplicationDesc& desc);
    /// Makes the physics drag's pointer rays come from the main camera once the World has physics; true once
    /// connected (call it every frame until then).
    static bool ConnectPointerRay(World& world);
    /// Writes the stored settings of `folder`, one "key = value (kind)" per line, sorted by key; nothing when the
    /// folder holds no settings. Returns the exit status.
    static int PrintSettings(const std::filesystem::path& folder, std::ostream& out);
    /// A seed for a run that names none, from the system's entropy (logged by Run, so that a run's draws can be
    /// repeated with --seed).
    static uint32_t PickSeed();
    /// Different colours in the picture (of its opaque RGB values): a blank frame has very few.
    static int CountColours(const Image& image);

private:
    /// Hands one platform event (all but QUIT) to the World's input or screen size.
    static void Deliver(const InputEvent& event, World& world);
    /// Loads the start scene and calls onWorldReady; false when the scene cannot be loaded.
    bool Prepare(World& world);
    /// Runs the quit hooks, beforeExit and writes the settings; ends the recording, or checks that the replay ended
    /// as recorded (false, one error logged, when it did not).
    bool Finish(World& world);
    /// Why the replay cannot play here (another version, scene list or a data folder in use); empty when it can.
    std::string ReplayRefusal(World& world) const;
    /// True when the loop should stop after the frame just run.
    bool Done(const World& world) const;
    /// Saves what the device drew as the screenshot and logs where; false (an error logged) when it was not saved.
    bool SaveScreenshot(RenderDevice& device) const;

    ApplicationDesc m_Desc;
    int64_t m_FramesRun = 0;
    std::optional<uint32_t> m_PickedSeed;
    std::unique_ptr<SessionWriter> m_Writer;
    /// what reached the input since the last step (recording)
    std::vector<InputEvent> m_FrameEvents;
};

} // namespace Engine
