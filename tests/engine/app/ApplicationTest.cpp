// The app's frame loop: headless runs of the Showcase scene driven by scripted input, a clean exit after a number of
// frames (quit hooks, stored settings), repeatable seeded runs, the answer when no display can be opened, and a
// windowed run's screenshot (skipped when no display is there).

#include "engine/app/Application.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/app/InputScript.h"
#include "engine/app/ShowcaseController.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/settings/Settings.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/OverlayGui.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Engine;

namespace {

std::filesystem::path FreshFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("race_app_test_" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A headless run of the Showcase scene with its own data folder.
ApplicationDesc Showcase(const std::string& name, int frames) {
    ApplicationDesc desc;
    desc.headless = true;
    desc.startScene = "Showcase";
    desc.frames = frames;
    desc.dataFolder = FreshFolder(name);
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

// SDL's video code and the software GL driver keep a few allocations until the process ends.
struct SystemLibraryLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
    SystemLibraryLeaksIgnored() { __lsan_disable(); }
    ~SystemLibraryLeaksIgnored() { __lsan_enable(); }
#endif
};

} // namespace

TEST(ApplicationHeadless, ShowcaseButtonIsClickedThroughScriptedInput) {
    ApplicationDesc desc = Showcase("click", 60);
    InputScript script;
    bool scripted = false;
    desc.beforeFrame = [&](World& world) {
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
        for (const MeshTextDraw& text : SceneRenderer::Of(world).LastMeshTexts())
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
    ApplicationDesc desc = Showcase("overlay", 600);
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
    ApplicationDesc desc = Showcase("exit", 5);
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
    EXPECT_EQ(Application::PrintSettings(FreshFolder("no_settings"), empty), Application::c_ExitOk);
    EXPECT_EQ(empty.str(), "");
}

TEST(ApplicationHeadless, SeededRunsRepeat) {
    struct Fingerprint {
        uint32_t random = 0;
        int64_t clockMs = 0;
        Vec3 confetti{0.f};
        bool operator==(const Fingerprint&) const = default;
    };
    auto run = [](const std::string& name) {
        ApplicationDesc desc = Showcase(name, 30);
        desc.seed = 42;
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
    const Fingerprint first = run("seed_a"), second = run("seed_b");
    EXPECT_EQ(first, second);
    EXPECT_NEAR(double(first.clockMs - Application::c_SeededClockStartMs), 500.0, 1.0) << "30 frames of 1/60 s";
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
    ApplicationDesc desc = Showcase("bad_scene", 10);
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
    ApplicationDesc desc = Showcase("no_display", 10);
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
    ApplicationDesc desc = Showcase("screenshot", 3);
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
