// The frame loop: headless runs of the Showcase scene driven by scripted input, a clean exit after a number of
// frames (quit hooks, stored settings), repeatable seeded runs, the answer when no display can be opened, and a
// windowed run's screenshot (skipped when no display is there).

#include "engine/platform/Application.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/NullPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/services/LocalEventLog.h"
#include "engine/services/Services.h"
#include "engine/services/testing/RecordingHaptics.h"
#include "engine/settings/Settings.h"
#include "engine/showcase/ShowcaseController.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/OverlayGui.h"
#include "engine/ui/ScreenFrame.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Engine;
using TestSupport::TempFolder;

namespace {

// A headless run of the Showcase scene with its own data folder.
ApplicationDesc Showcase(const TempFolder& data, int frames) {
    ApplicationDesc desc;
    desc.headless = true;
    desc.startScene = "Showcase";
    desc.frames = frames;
    desc.dataFolder = data.Path();
    return desc;
}

// Counts frames, and stores the frame it was told to quit in.
class QuitProbe : public Behaviour {
    ENGINE_CLASS(QuitProbe, Behaviour)
public:
    void OnFrame() override { ++frames; }
    void OnQuit() override { Settings::Of(GetWorld()).SetInt("QuitAtFrame", frames); }
    int frames = 0;
};

// Counts the drag calls its object receives.
class DragProbe : public Behaviour {
    ENGINE_CLASS(DragProbe, Behaviour)
public:
    void OnPointerDrag() override { ++drags; }
    int drags = 0;
};

// A headless platform that reports a scripted list of events, one list per frame, and counts the frames shown.
class ScriptedPlatform : public NullPlatform {
public:
    explicit ScriptedPlatform(std::vector<std::vector<InputEvent>> frames) : m_Frames(std::move(frames)) {}
    std::vector<InputEvent> PollEvents() override {
        if (m_Polled >= m_Frames.size()) return {};
        return m_Frames[m_Polled++];
    }
    void Present() override { ++presented; }
    int presented = 0;

private:
    std::vector<std::vector<InputEvent>> m_Frames;
    size_t m_Polled = 0;
};

// A headless platform with services of its own, as the browser has (its vibration, its console).
class PlatformWithServices : public NullPlatform {
public:
    void InstallServices(Services& services) override {
        services.SetHaptics(haptics);
        services.SetEventLogWriter([this](const std::string& line) { lines.push_back(line); });
    }
    std::shared_ptr<Testing::RecordingHaptics> haptics = std::make_shared<Testing::RecordingHaptics>();
    std::vector<std::string> lines;
};

InputEvent Event(InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
}

// SDL's video code and the software GL driver keep a few allocations until the process ends.
struct SystemLibraryLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
    SystemLibraryLeaksIgnored() { __lsan_disable(); }
    ~SystemLibraryLeaksIgnored() { __lsan_enable(); }
#endif
};

} // namespace

TEST(ApplicationHeadless, PlatformServicesAreInPlaceBeforeTheGameStarts) {
    const TempFolder data("platform-services");
    ApplicationDesc desc = Showcase(data, 2);
    // What the game's first creation hooks would reach.
    desc.onWorldReady = [](World& world) {
        Services& services = Services::Of(world);
        services.GetHaptics().Success();
        services.GetPublisherSdk().DesignEvent("GameLaunched", 0.f);
    };
    PlatformWithServices platform;
    ASSERT_TRUE(platform.Open());
    EXPECT_EQ(Application(desc).Run(platform), Application::c_ExitOk);

    EXPECT_EQ(platform.haptics->played, std::vector<HapticKind>{HapticKind::SUCCESS});
    ASSERT_EQ(platform.lines.size(), 1u);
    const nlohmann::ordered_json line = nlohmann::ordered_json::parse(platform.lines[0]);
    EXPECT_EQ(line["service"], "PublisherSdk");
    EXPECT_EQ(line["name"], "GameLaunched");
    // The platform's log replaces the file; nothing is written beside the settings.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / LocalEventLog::c_FileName));
}

TEST(ApplicationHeadless, ShowcaseButtonIsClickedThroughScriptedInput) {
    const TempFolder data("click");
    ApplicationDesc desc = Showcase(data, 60);
    InputScript script;
    bool scripted = false;
    desc.beforeFrame = [&](World& world) {
        // The headless run's device asks for no frames; this test looks at what would be drawn.
        if (world.GetTime().frameCount == 0) SceneRenderer::Of(world).SetDevice(RenderDevice::CreateRecording());
        // The scene switches in at the end of the first frame; from then on the button has its place.
        if (!scripted && world.GetTime().frameCount >= 1) {
            SceneObject* button = world.FindByName("Button");
            ASSERT_NE(button, nullptr);
            script.Tap(0.2f, button->Get<UiRect>()->ScreenBounds().Center(), 0.05f);
            scripted = true;
        }
        script.Feed(world);
    };
    int clicks = -1, blobs = 0, items = 0, sprites = 0;
    std::string label, countdown;
    std::vector<std::string> meshTexts;
    desc.beforeExit = [&](World& world) {
        const auto* showcase = world.FindFirst<ShowcaseController>();
        ASSERT_NE(showcase, nullptr);
        clicks = showcase->Clicks();
        label = world.FindByName("Label")->Get<UiText>()->Text();
        const RenderFrame& frame = SceneRenderer::Of(world).LastFrame();
        items = int(frame.items.size());
        blobs = int(frame.blobShadows.size());
        sprites = int(frame.sprites.size());
        for (const MeshTextDraw& text : ScreenFrame::Of(world).LastMeshTexts())
            meshTexts.push_back(text.text);
    };

    LogCapture log;
    Application app(desc);
    EXPECT_EQ(app.Run(), Application::c_ExitOk);
    EXPECT_EQ(app.FramesRun(), 60);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0) << "the Showcase scene loads and plays without a fault";
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(label, "Clicked once!");
    // What the scene shows: its course, a blob under each runner, flying confetti and a flag, and its 3D texts
    // (the countdown restarted by the click is at "2" 0.75 s later).
    EXPECT_GT(items, 40);
    EXPECT_EQ(blobs, 3);
    EXPECT_GT(sprites, 50);
    EXPECT_EQ(meshTexts, (std::vector<std::string>{"2", "1/3"}));
}

TEST(ApplicationHeadless, DeveloperOverlayButtonsAreClickedByAPress) {
    const TempFolder data("overlay");
    ApplicationDesc desc = Showcase(data, 600);
    desc.development = true;
    std::vector<OverlayCall> buttons;
    desc.beforeFrame = [&](World& world) {
        if (world.GetTime().frameCount != 3) return;
        buttons = OverlayGui::Of(world).CallsOf(OverlayCall::Kind::BUTTON);
        ASSERT_EQ(buttons.size(), 5u);
        ASSERT_EQ(buttons[4].label, "Quit");
        // The overlay counts from the top-left, the pointer from the bottom-left.
        const OverlayRect& quit = buttons[4].rect;
        world.GetInput().InjectPointerDown({quit.x + quit.width * 0.5f, 960.f - (quit.y + quit.height * 0.5f)});
    };
    Application app(desc);
    EXPECT_EQ(app.Run(), Application::c_ExitOk);
    EXPECT_EQ(app.FramesRun(), 4) << "the press in frame 4 quits at its end";
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(buttons[0].rect, (OverlayRect{0.f, 856.f, 108.f, 96.f}));
}

TEST(ApplicationHeadless, ExitsAfterItsFramesWithQuitHooksRunAndSettingsWritten) {
    const TempFolder data("exit");
    ApplicationDesc desc = Showcase(data, 5);
    desc.screenshot = desc.dataFolder / "never.png";
    desc.onWorldReady = [](World& world) {
        SceneObject* probe = world.CreateObject("Probe");
        world.KeepAcrossLoads(probe);
        probe->AddBehaviour<QuitProbe>();
    };
    LogCapture log;
    Application app(desc);
    EXPECT_EQ(app.Run(), Application::c_ExitOk);
    EXPECT_EQ(app.FramesRun(), 5);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "a screenshot needs a window"));
    EXPECT_FALSE(std::filesystem::exists(desc.screenshot));

    std::ostringstream listing;
    EXPECT_EQ(Application::PrintSettings(desc.dataFolder, listing), Application::c_ExitOk);
    EXPECT_EQ(listing.str(), "QuitAtFrame = 5 (int)\n");
    std::ostringstream empty;
    EXPECT_EQ(Application::PrintSettings(TempFolder("no_settings").Path(), empty), Application::c_ExitOk);
    EXPECT_EQ(empty.str(), "");
}

TEST(ApplicationHeadless, SeededRunsRepeat) {
    struct Fingerprint {
        uint32_t random = 0;
        int64_t clockMs = 0;
        Vec3 confetti{0.f};
        bool operator==(const Fingerprint&) const = default;
    };
    auto run = [](const std::string& name, uint32_t seed) {
        const TempFolder data(name);
        ApplicationDesc desc = Showcase(data, 30);
        desc.seed = seed;
        Fingerprint print;
        desc.beforeExit = [&](World& world) {
            print.random = world.GetRandom().NextU32();
            print.clockMs = world.Clock().NowMs();
            for (const Particle& p : world.FindFirst<ParticleEffect>()->Particles())
                print.confetti += p.position;
        };
        EXPECT_EQ(Application(desc).Run(), Application::c_ExitOk);
        return print;
    };
    const Fingerprint first = run("seed_a", 42), second = run("seed_b", 42), other = run("seed_c", 43);
    EXPECT_EQ(first, second);
    EXPECT_NE(other.random, first.random) << "the run's draws come from its seed";
    EXPECT_NEAR(double(first.clockMs - Application::SeededClockStartMs(42)), 500.0, 1.0) << "30 frames of 1/60 s";
    EXPECT_NE(other.clockMs % 1000, first.clockMs % 1000) << "each seed starts its clock at its own millisecond";
}

TEST(ApplicationPlatform, EventsReachTheWorldAndClosingEndsTheRunAfterThatFrame) {
    InputEvent down = Event(InputEventType::POINTER_DOWN);
    down.position = {100.f, 200.f};
    InputEvent key = Event(InputEventType::KEY_DOWN);
    key.key = "A";
    InputEvent resize = Event(InputEventType::RESIZE);
    resize.size = {600, 1000};
    ScriptedPlatform platform(
        {{down, key, resize}, {}, {Event(InputEventType::FOCUS_LOST)}, {Event(InputEventType::QUIT)}});
    // What the World holds before each frame steps (after that frame's events were handed over).
    struct Seen {
        bool pointerHeld = false, keyHeld = false;
        Vec2 pointer{0.f};
        glm::ivec2 screen{0};
    };
    std::vector<Seen> seen;
    const TempFolder data("platform");
    ApplicationDesc desc = Showcase(data, 100);
    desc.beforeFrame = [&](World& world) {
        if (world.GetTime().frameCount == 0) return;
        const Input& input = world.GetInput();
        seen.push_back({input.PointerHeld(),
                        input.KeyHeld("A"),
                        input.PointerPosition(),
                        {world.ScreenWidth(), world.ScreenHeight()}});
    };
    Application app(desc);
    EXPECT_EQ(app.Run(platform), Application::c_ExitOk);
    EXPECT_EQ(app.FramesRun(), 4) << "the frame the window closed in still runs";
    EXPECT_EQ(platform.presented, 4) << "and is shown";
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].pointerHeld);
    EXPECT_TRUE(seen[0].keyHeld);
    EXPECT_EQ(seen[0].pointer, Vec2(100.f, 200.f));
    EXPECT_EQ(seen[0].screen, glm::ivec2(600, 1000));
    EXPECT_FALSE(seen[1].pointerHeld) << "losing focus releases what was held";
    EXPECT_FALSE(seen[1].keyHeld);
}

TEST(ApplicationPointerRay, DragsGoToWhatTheMainCameraSeesUnderThePointer) {
    World world;
    EXPECT_FALSE(Application::ConnectPointerRay(world)) << "no physics yet";
    world.CreateObject("Camera")->AddBehaviour<Camera>();
    SceneObject* box = world.CreateObject("Box");
    box->SetPosition({0.f, 0.f, 10.f});
    box->AddBehaviour<BoxCollider>()->SetSize(Vec3(2.f));
    auto* probe = box->AddBehaviour<DragProbe>();
    ASSERT_TRUE(Application::ConnectPointerRay(world));
    world.Step(); // the collider joins the simulation

    world.GetInput().InjectPointerDown({10.f, 10.f}); // a corner of the screen: nothing there
    world.RunFrames(2);
    world.GetInput().InjectPointerUp({10.f, 10.f});
    world.Step();
    EXPECT_EQ(probe->drags, 0);
    world.GetInput().InjectPointerDown({270.f, 480.f}); // the middle of the screen: the box
    world.RunFrames(3);
    EXPECT_EQ(probe->drags, 3);
    EXPECT_EQ(world.GetModule<PhysicsWorld>().DragTarget(), box);
}

TEST(ApplicationStart, ABadStartSceneEndsTheRunWithOneError) {
    const TempFolder data("bad_scene");
    ApplicationDesc desc = Showcase(data, 10);
    desc.startScene = "NoSuchScene";
    LogCapture log;
    Application app(desc);
    EXPECT_EQ(app.Run(), Application::c_ExitFailed);
    EXPECT_EQ(app.FramesRun(), 0);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "NoSuchScene"));
}

TEST(ApplicationWindowed, WithoutADisplaySaysToRunHeadlessAndExitsWithTwo) {
    [[maybe_unused]] const SystemLibraryLeaksIgnored systemLeaks;
    // SDL's dummy driver stands for a machine with no display at all.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    const TempFolder data("no_display");
    ApplicationDesc desc = Showcase(data, 10);
    desc.headless = false;
    LogCapture log;
    Application app(desc);
    const int status = app.Run();
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(status, Application::c_ExitNoDisplay);
    EXPECT_EQ(app.FramesRun(), 0);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "--headless"));
}

TEST(ApplicationWindowed, SavesTheLastFrameAsAPicture) {
    [[maybe_unused]] const SystemLibraryLeaksIgnored systemLeaks;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    const TempFolder data("screenshot");
    ApplicationDesc desc = Showcase(data, 3);
    desc.headless = false;
    desc.vsync = false;
    desc.screenshot = desc.dataFolder / "last.png";
    LogCapture log;
    const int status = Application(desc).Run();
    if (status == Application::c_ExitNoDisplay) GTEST_SKIP() << "the display could not be opened";
    ASSERT_EQ(status, Application::c_ExitOk);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "saved the last frame"));
    const std::optional<Image> picture = Image::Load(desc.screenshot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);
    EXPECT_GT(Application::CountColours(*picture), 500) << "a blank or flat picture";

    // A picture that cannot be written fails the run with one error, and nothing is said to be saved (/proc takes
    // no new files, even from root).
    desc.screenshot = "/proc/race-last.png";
    log.Clear();
    EXPECT_EQ(Application(desc).Run(), Application::c_ExitFailed);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "/proc/race-last.png"));
    EXPECT_FALSE(log.Contains("saved the last frame"));
}
