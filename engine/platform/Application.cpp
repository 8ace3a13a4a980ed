/*
 * Runs one game session from window to exit status: settles the seed, makes the device, overlay
 * and World, then repeats input, step and present until a quit, the frame limit or the end of a
 * replay. One loop serves play, recording and replay: a recording writes each frame's events and
 * dt, and a replay feeds them back through Deliver. Prepare has to succeed before a frame runs,
 * while Finish follows in either case. m_FramesRun is the frame number that recording, replay and
 * limits all go by.
 */
#include "engine/platform/Application.h"

// Sections: descriptions · the frame loop · shared steps · tools

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/LocalEventLog.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Services.h"
#include "engine/settings/Settings.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/OverlayBackend.h"
#include "engine/ui/ScreenFrame.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <unordered_set>

namespace Engine {

namespace {

/// An input event waiting in the World's queue, as the window would have reported it.
InputEvent RecordedEvent(const Input::Event& e) {
    InputEvent event;
    event.position = e.position;
    event.key = e.key;
    // Resize and focus loss have no case here; Run records those straight from the window's
    // events.
    switch (e.kind) {
    case Input::EventKind::POINTER_DOWN:
        event.type = InputEventType::POINTER_DOWN;
        break;
    case Input::EventKind::POINTER_MOVE:
        event.type = InputEventType::POINTER_MOVE;
        break;
    case Input::EventKind::POINTER_UP:
        event.type = InputEventType::POINTER_UP;
        break;
    case Input::EventKind::KEY_DOWN:
        event.type = InputEventType::KEY_DOWN;
        break;
    case Input::EventKind::KEY_UP:
        event.type = InputEventType::KEY_UP;
        break;
    }
    return event;
}

} // namespace

Application::Application(ApplicationDesc desc) : m_Desc(std::move(desc)) {}

// -- descriptions ----------------------------------------------------------------------------------------------

PlatformDesc Application::PlatformDescFor(const ApplicationDesc& desc) {
    // A size of zero or less becomes 1, so 0×720 asks for 1×720.
    return {.title = desc.title,
            .width = std::max(desc.width, 1),
            .height = std::max(desc.height, 1),
            .vsync = desc.vsync,
            .headless = desc.headless};
}

// A folder named in the description wins. Otherwise a platform is made just to ask for its storage
// folder, without being opened, and is gone again when the statement ends.
std::filesystem::path Application::DataFolderFor(const ApplicationDesc& desc) {
    if (!desc.dataFolder.empty()) return desc.dataFolder;
    return Platform::Create(PlatformDescFor(desc))->StorageFolder();
}

WorldDesc Application::WorldDescFor(const ApplicationDesc& desc) {
    WorldDesc world;
    world.fixedFrameTime = 1.f / 60.f;
    if (desc.seed) {
        // The clock start is derived from the seed, so repeating a seed repeats the clock along
        // with the random draws. Without a seed both fields keep their defaults.
        world.seed = *desc.seed;
        world.fixedClockStartMs = SeededClockStartMs(*desc.seed);
    }
    world.contentRoot = desc.contentRoot;
    world.dataFolder = DataFolderFor(desc);
    world.development = desc.development;
    world.screenWidth = std::max(desc.width, 1);
    world.screenHeight = std::max(desc.height, 1);
    return world;
}

// -- the frame loop --------------------------------------------------------------------------------------------

int Application::Run() {
    // Set here too, so that a display that fails to open leaves the count at 0 and not at an
    // earlier run's.
    m_FramesRun = 0;
    const std::unique_ptr<Platform> platform = Platform::Create(PlatformDescFor(m_Desc));
    // The platform has said why, naming --headless.
    if (!platform->Open()) return c_ExitNoDisplay;
    return Run(*platform);
}

int Application::Run(Platform& platform) {
    m_FramesRun = 0;
    if (!m_Desc.seed && !m_Desc.recordTo.empty()) {
        // A recorded session must play again exactly: it runs on a fixed clock like any seeded run.
        m_Desc.seed = PickSeed();
        Log::Info("Application: seed {} picked for the recording", *m_Desc.seed);
    }
    // A recording has its seed by now and skips this. The seed goes into m_PickedSeed because one
    // in m_Desc.seed would make WorldDescFor fix the clock as well.
    if (!m_Desc.seed && !m_Desc.replay) {
        // The World's seed is picked here, once; the clock stays the real one.
        m_PickedSeed = PickSeed();
        Log::Info("Application: seed {} (the clock is not fixed; --seed {} repeats the draws)", *m_PickedSeed,
                  *m_PickedSeed);
    }
    if (!m_Desc.screenshot.empty() && !platform.Draws())
        Log::Warning("Application: a screenshot needs a window; this headless run saves none ('{}')",
                     m_Desc.screenshot.string());
    std::unique_ptr<RenderDevice> device = platform.CreateRenderDevice();
    if (!device) return c_ExitFailed; // the device has logged what the GPU lacks
    // Without the overlay the game still plays; only labels and developer buttons are missing (logged).
    std::unique_ptr<Overlay> overlay;
    if (std::unique_ptr<OverlayBackend> backend = platform.CreateOverlayBackend())
        overlay = Overlay::Create(std::move(backend), {.contentRoot = m_Desc.contentRoot});

    WorldDesc worldDesc = WorldDescFor(m_Desc);
    if (m_PickedSeed) worldDesc.seed = *m_PickedSeed;
    // Comes after the description's seed and the picked one, so the recording's header has the
    // last word on both seed and clock.
    if (const SessionRecording* replay = m_Desc.replay.get()) {
        worldDesc.seed = replay->header.seed;
        worldDesc.fixedClockStartMs = replay->header.clockStartMs;
        worldDesc.fixedFrameTime = replay->header.frameTime;
    }
    // The same rule as DataFolderFor, but answered by the platform this session runs on.
    worldDesc.dataFolder = m_Desc.dataFolder.empty() ? platform.StorageFolder() : m_Desc.dataFolder;
    // The drawable can differ from the size asked for, as on high-density displays, so the World
    // starts from the real one. The replay's override has to stay below this, or the recorded size
    // would be replaced.
    const glm::ivec2 drawable = platform.DrawableSize();
    worldDesc.screenWidth = std::max(drawable.x, 1);
    worldDesc.screenHeight = std::max(drawable.y, 1);
    if (const SessionRecording* replay = m_Desc.replay.get()) {
        // The game sees the recorded screen, whatever the window came to.
        worldDesc.screenWidth = replay->header.width;
        worldDesc.screenHeight = replay->header.height;
    }
    auto world = std::make_unique<World>(worldDesc);
    // The screen frame makes the renderer under it: the scene is drawn, then the screen over it.
    ScreenFrame& screen = ScreenFrame::Of(*world);
    SceneRenderer& renderer = SceneRenderer::Of(*world);
    // `device` is empty from here on; the screenshot step gets it back through the renderer.
    renderer.SetDevice(std::move(device));
    screen.SetOverlay(overlay.get());

    platform.InstallServices(Services::Of(*world));

    int status = c_ExitOk;
    if (Prepare(*world)) {
        // A capture shows the same moment of play however slowly the machine draws.
        const bool fixedFrameTime = platform.FixedFrameTime() || !m_Desc.screenshot.empty();
        // Read after Prepare, so that the time spent loading the first scene does not land in the
        // first frame's dt.
        double last = platform.Now();
        bool pointerRayConnected = false;
        bool closing = false;
        size_t nextReplayed = 0;
        // A negative `frames` means no limit. Done already ends the loop on the last frame, so
        // this test matters for `frames` = 0: no frame runs and no screenshot is taken.
        while (!(m_Desc.frames >= 0 && m_FramesRun >= m_Desc.frames)) {
            const double frameStart = platform.Now();
            // During a replay only QUIT has an effect: a key press or resize of the real window
            // would take the session off its recorded course.
            for (const InputEvent& event : platform.PollEvents())
                if (event.type == InputEventType::QUIT)
                    closing = true; // this frame is still run and shown: a screenshot has what the player last saw
                else if (!m_Desc.replay) {
                    // What the window says outright; pointer and key events are taken from the input's queue below.
                    if (m_Writer && (event.type == InputEventType::RESIZE || event.type == InputEventType::FOCUS_LOST))
                        m_FrameEvents.push_back(event);
                    Deliver(event, *world);
                }
            // A replay's input arrives where the window's would, so the game cannot tell the two apart.
            std::optional<float> replayedDt;
            if (const SessionRecording* replay = m_Desc.replay.get()) {
                replayedDt = replay->header.frameTime;
                // Frames are matched by number and nextReplayed moves on only at a match, so the
                // recorded frames must be in ascending order. With entries for frames 0 and 4,
                // frames 1 to 3 get no input and run at the header's frame time.
                if (nextReplayed < replay->frames.size() && replay->frames[nextReplayed].frame == m_FramesRun) {
                    const RecordedFrame& frame = replay->frames[nextReplayed++];
                    for (const InputEvent& event : frame.events)
                        Deliver(event, *world);
                    replayedDt = frame.dt;
                }
            }
            // Called ahead of the recording step below, so input the hook injects is written down
            // with this frame.
            if (m_Desc.beforeFrame) m_Desc.beforeFrame(*world);
            // Tried again each frame until a PhysicsWorld exists, since a scene may bring it in
            // later; after that the flag spares the lookup.
            if (!pointerRayConnected) pointerRayConnected = ConnectPointerRay(*world);

            const double now = platform.Now();
            const float measured = float(now - last);
            last = now;
            // A replayed dt goes first, then the fixed frame time, then the measured one. The
            // writer and Step must get this same value, or a replay would drift from the
            // recording.
            const float dt = replayedDt ? *replayedDt : fixedFrameTime ? worldDesc.fixedFrameTime : measured;
            // Done before Step and before m_FramesRun moves on, so the frame number written is the
            // one a replay compares with when it delivers the events. Resize and focus events come
            // first in the list, the queue's after them.
            if (m_Writer) {
                // Everything the window, scripted input or a pilot queued for this frame, in order.
                for (const Input::Event& e : world->GetInput().Pending())
                    m_FrameEvents.push_back(RecordedEvent(e));
                m_Writer->AddFrame(m_FramesRun, dt, m_FrameEvents);
                m_FrameEvents.clear();
            }
            world->Step(dt);
            ++m_FramesRun;

            const bool finalFrame = closing || Done(*world);
            // Asked for a picture and got none: the run failed.
            if (finalFrame && !m_Desc.screenshot.empty() && platform.Draws() && !SaveScreenshot(renderer.Device()))
                status = c_ExitFailed;
            // Follows the screenshot because a GL buffer swap leaves the back buffer's contents
            // undefined.
            platform.Present();
            if (finalFrame) break;

            // Measured from the frame's start, so the work counts towards the wait: at 50 fps the
            // target is 20 ms after frameStart, and 12 ms of work leaves 8 ms to wait. A rate of 0
            // or less does not wait.
            if (const int fps = world->TargetFrameRate(); fps > 0) platform.WaitUntil(frameStart + 1.0 / fps);
        }
    } else {
        status = c_ExitFailed;
    }
    // Also reached when Prepare has failed; m_FramesRun is then 0, which keeps Finish from
    // comparing a replay that was not played.
    if (!Finish(*world)) status = c_ExitFailed;
    if (status == c_ExitOk && world->ExitStatus() != 0) status = c_ExitFailed; // the game could not go on
    // GL objects and ImGui go before the context they were made in (the platform's, closed by its owner).
    screen.SetOverlay(nullptr);
    // `screen` and `renderer` belong to the World and must not be used past this point. The screen
    // frame had the overlay as a raw pointer, cleared above, so the overlay can follow the World.
    world.reset();
    overlay.reset();
    return status;
}

// -- shared steps ----------------------------------------------------------------------------------------------

void Application::Deliver(const InputEvent& event, World& world) {
    Input& input = world.GetInput();
    switch (event.type) {
    case InputEventType::POINTER_DOWN:
        input.InjectPointerDown(event.position);
        break;
    case InputEventType::POINTER_UP:
        input.InjectPointerUp(event.position);
        break;
    case InputEventType::POINTER_MOVE:
        input.InjectPointerMove(event.position);
        break;
    case InputEventType::KEY_DOWN:
        input.InjectKeyDown(event.key);
        break;
    case InputEventType::KEY_UP:
        input.InjectKeyUp(event.key);
        break;
    // A key released while another window has the focus sends no event here, so without the reset
    // it could stay held.
    case InputEventType::FOCUS_LOST:
        input.Reset();
        break;
    case InputEventType::RESIZE:
        world.SetScreenSize(event.size.x, event.size.y);
        break;
    case InputEventType::QUIT:
        break; // the loop's to handle
    }
}

// The order matters: a replay is refused before anything is written for it, its stored settings go
// in before the game can read them, and a recording's header is taken before onWorldReady and the
// first scene can change anything. False means that no frame will run.
bool Application::Prepare(World& world) {
    if (m_Desc.replay) {
        if (const std::string refusal = ReplayRefusal(world); !refusal.empty()) {
            Log::Error("Replay: {}; nothing is played", refusal);
            return false;
        }
        const SessionHeader& header = m_Desc.replay->header;
        // An absent value means there was no such file when recording, so none is written. The
        // folder is made first because a fresh one may not exist yet and an ofstream does not
        // create folders.
        if (header.remoteConfig) {
            std::filesystem::create_directories(world.Desc().dataFolder);
            std::ofstream(world.Desc().dataFolder / RemoteConfig::c_FileName, std::ios::binary) << *header.remoteConfig;
        }
    }
    Services::Of(world).SetDataFolder(world.Desc().dataFolder);
    StoredSettings& settings = Settings::Of(world);
    if (const SessionRecording* replay = m_Desc.replay.get()) {
        // The replay starts from the recorded stored settings, in its fresh data folder.
        for (const StoredSettings::Entry& e : replay->header.settings) {
            // Values are kept as text beside their kind, so "42" of kind INT goes back in as a
            // number and not as a string.
            switch (e.kind) {
            case StoredSettings::Entry::Kind::INT:
                settings.SetInt(e.key, std::stoi(e.value));
                break;
            case StoredSettings::Entry::Kind::FLOAT:
                settings.SetFloat(e.key, std::stof(e.value));
                break;
            case StoredSettings::Entry::Kind::STRING:
                settings.SetString(e.key, e.value);
                break;
            }
        }
        settings.Flush();
        Log::Info("Replay: playing {} frames recorded by version {} with seed {}", replay->frameCount,
                  replay->header.game, replay->header.seed);
    }
    // The header holds the state a replay must start from: seed, clock, screen, scenes, stored
    // settings and remote configuration.
    if (!m_Desc.recordTo.empty()) {
        SessionHeader header;
        header.game = m_Desc.version;
        header.seed = world.Desc().seed;
        // Run gives a recording without a replay a seed, and WorldDescFor fixes the clock start
        // along with it; 0 stands in when none is set.
        header.clockStartMs = world.Desc().fixedClockStartMs.value_or(0);
        header.width = world.ScreenWidth();
        header.height = world.ScreenHeight();
        header.frameTime = world.Desc().fixedFrameTime;
        ContentLibrary& content = world.GetModule<ContentLibrary>();
        header.scenes = content.BuildList();
        for (const std::string& sample : content.Samples())
            header.scenes.push_back(sample);
        header.options = m_Desc.recordOptions;
        header.settings = SortedSettings(settings);
        const std::filesystem::path remote = world.Desc().dataFolder / RemoteConfig::c_FileName;
        // A missing file fails to open and leaves the field absent, while an empty file gives an
        // empty string, so a replay can restore either case.
        if (std::ifstream in(remote, std::ios::binary); in)
            header.remoteConfig = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        m_Writer = std::make_unique<SessionWriter>(m_Desc.recordTo, header);
        if (!m_Writer->Ok()) return false;
    }
    if (m_Desc.onWorldReady) m_Desc.onWorldReady(world);
    SceneLoader& loader = world.GetModule<SceneLoader>();
    // The loader names the scene and what is wrong with it when it refuses.
    return m_Desc.startScene.empty() ? loader.LoadScene(0) : loader.LoadScene(m_Desc.startScene);
}

// Asked once m_FramesRun counts the frame just stepped: with `frames` = 3, frame number 2 brings
// the count to 3 and is the last. In a replay the smaller of the two limits ends the session.
bool Application::Done(const World& world) const {
    if (m_Desc.replay && m_FramesRun >= m_Desc.replay->frameCount) return true;
    return world.QuitRequested() || (m_Desc.frames >= 0 && m_FramesRun >= m_Desc.frames);
}

// Quitting and beforeExit come first, so that settings they change are still flushed, written as
// the recording's final settings and compared with a replay's.
bool Application::Finish(World& world) {
    world.Quit();
    if (m_Desc.beforeExit) m_Desc.beforeExit(world);
    Settings::Of(world).Flush();
    if (m_Writer) {
        m_Writer->Finish(m_FramesRun, SortedSettings(Settings::Of(world)));
        m_Writer.reset();
    }
    const SessionRecording* replay = m_Desc.replay.get();
    if (!replay || m_FramesRun == 0) return true;
    // A replay cut short by a quit or the frame limit is not a failure: its settings are from
    // mid-session and cannot be held against the final ones.
    if (m_FramesRun < replay->frameCount) {
        Log::Info("Replay: stopped after {} of {} frames", m_FramesRun, replay->frameCount);
        return true;
    }
    if (const std::string difference = SettingsDifference(SortedSettings(Settings::Of(world)), replay->finalSettings);
        !difference.empty()) {
        Log::Error("Replay: the session did not end as recorded: stored setting {}", difference);
        return false;
    }
    Log::Info("Replay: {} frames played; the stored settings end as recorded", m_FramesRun);
    return true;
}

// Gives the reason as text that fits into Prepare's error message, or an empty string when the
// replay can go ahead. The first mismatch found is the one reported.
std::string Application::ReplayRefusal(World& world) const {
    const SessionHeader& header = m_Desc.replay->header;
    if (header.game != m_Desc.version)
        return fmt::format("it was recorded by version '{}', this is version '{}'", header.game, m_Desc.version);
    ContentLibrary& content = world.GetModule<ContentLibrary>();
    std::vector<std::string> scenes = content.BuildList();
    for (const std::string& sample : content.Samples())
        scenes.push_back(sample);
    // The comparison includes the order, so this list must be put together as Prepare does for the
    // header: build list first, then samples.
    if (scenes != header.scenes) {
        auto join = [](const std::vector<std::string>& names) {
            std::string out;
            for (const std::string& n : names)
                out += (out.empty() ? "" : ", ") + n;
            return out;
        };
        return fmt::format("it was made for the scenes [{}], this game has [{}]", join(header.scenes), join(scenes));
    }
    const std::filesystem::path folder = world.Desc().dataFolder;
    // With an error code `exists` does not throw; a path that cannot be examined counts as not
    // there.
    std::error_code ec;
    for (const char* name : {"settings.db", LocalEventLog::c_FileName})
        if (std::filesystem::exists(folder / name, ec))
            return fmt::format("the data folder '{}' is in use (it has {}); a replay starts in a fresh one",
                               folder.string(), name);
    return {};
}

bool Application::SaveScreenshot(RenderDevice& device) const {
    const Image picture = device.ReadPixels();
    if (!picture.SavePng(m_Desc.screenshot)) return false; // SavePng has said why
    Log::Info("Application: saved the last frame to '{}' ({}×{}, {} colours)", m_Desc.screenshot.string(),
              picture.Width(), picture.Height(), CountColours(picture));
    return true;
}
// -- tools -----------------------------------------------------------------------------------------------------

bool Application::ConnectPointerRay(World& world) {
    PhysicsWorld* physics = world.FindModule<PhysicsWorld>();
    if (!physics) return false;
    // The physics module lives in the World, so the World outlives the ray source it keeps.
    physics->SetPointerRay([&world](Vec2 pixels) -> std::optional<Ray> {
        // The camera is looked up at each call and not captured, so a change of main camera takes
        // effect at once. Without one there is no ray.
        const Camera* camera = Camera::Main(world);
        if (!camera) return std::nullopt;
        return camera->ScreenPointToRay(pixels);
    });
    return true;
}

int Application::PrintSettings(const std::filesystem::path& folder, std::ostream& out) {
    // Reads a copy: listing the settings never changes the data folder, damaged or not.
    const std::unique_ptr<StoredSettings> store = StoredSettings::ReadCopy(folder);
    for (const StoredSettings::Entry& entry : store->All()) {
        // Only strings are quoted, which keeps an empty one visible as "".
        switch (entry.kind) {
        case StoredSettings::Entry::Kind::INT:
            out << entry.key << " = " << entry.value << " (int)\n";
            break;
        case StoredSettings::Entry::Kind::FLOAT:
            out << entry.key << " = " << entry.value << " (float)\n";
            break;
        case StoredSettings::Entry::Kind::STRING:
            out << entry.key << " = \"" << entry.value << "\" (string)\n";
            break;
        }
    }
    return c_ExitOk;
}

uint32_t Application::PickSeed() {
    std::random_device device;
    return device();
}

// Packs the first three bytes of each pixel into one key, so 255, 128, 0 becomes 0xFF8000. The
// fourth byte is left out: pixels that differ only there count as one colour. Testing `i + 3`
// against the size also holds for an empty image, where subtracting 3 from the unsigned size would
// wrap around.
int Application::CountColours(const Image& image) {
    std::unordered_set<uint32_t> colours;
    const std::vector<uint8_t>& p = image.Pixels();
    for (size_t i = 0; i + 3 < p.size(); i += 4)
        colours.insert(uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]));
    return int(colours.size());
}

} // namespace Engine
