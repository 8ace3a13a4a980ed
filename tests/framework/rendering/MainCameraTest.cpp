/*
 * Drives camera shakes in a small headless world and checks the gains they leave on a virtual
 * camera's noise. Rig builds the scene in code, hands shake records to a PathResolver and sets the
 * camera's reference fields through it. Start() then has to run before a shake can reach the
 * noise, since the brain needs a frame to pick its camera. From there the tests start shakes by
 * ID, run counted frames, and compare gains and IsShaking(), also when the live camera changes or
 * is absent.
 */
#include "framework/rendering/MainCamera.h"

#include "framework/support/LevelContent.h"

#include "engine/services/VirtualCameraRig.h"

using BaseTemplate::Rendering::MainCamera;
using BaseTemplate::Rendering::ShakeProfile;
using Engine::LogLevel;
using FrameworkTest::Headless;

namespace {

std::shared_ptr<ShakeProfile> Profile(float duration, float amplitude, float frequency, bool fading) {
    auto p = std::make_shared<ShakeProfile>();
    p->ShakeDuration = duration;
    p->ShakeAmplitude = amplitude;
    p->ShakeFrequency = frequency;
    p->IsFadingOut = fading;
    return p;
}

/// A render camera with its brain and the main camera, and a virtual camera with noise; frames of 1/16 s.
struct Rig {
    // The records are added before the fields are set because the resolver looks each name up at
    // the moment of Set() and fails the test on an unknown one.
    explicit Rig(Engine::Json additional = Engine::Json::array(), const char* defaultId = "Default") : h(Desc()) {
        resolver.AddRecord("Fading", fading);
        resolver.AddRecord("Held", held);
        resolver.AddRecord("Other", Profile(2.f, 1.f, 1.f, false));
        Engine::SceneObject* cameraObject = h.world->CreateObject("Main Camera");
        renderCamera = cameraObject->AddBehaviour<Engine::Camera>();
        cameraObject->AddBehaviour<Engine::CameraBrain>();
        camera = cameraObject->AddBehaviour<MainCamera>();
        Engine::SceneObject* virtualObject = h.world->CreateObject("Virtual Camera");
        virtualCamera = virtualObject->AddBehaviour<Engine::VirtualCamera>();
        noise = virtualObject->AddBehaviour<Engine::CameraNoise>();
        // The designer leaves a camera's noise at rest.
        noise->SetAmplitudeGain(0.f);
        noise->SetFrequencyGain(0.f);
        resolver.Set(*camera, "m_VirtualCameraBrain", {{"object", "Main Camera"}});
        Engine::Json shake{{"Profile", {{"record", "Fading"}}}};
        // A null defaultId leaves the "ID" key out altogether, which is not the same as an empty
        // ID; ProfilesAreLookedUpByName relies on this.
        if (defaultId) shake["ID"] = defaultId;
        resolver.Set(*camera, "m_DefaultShake", shake);
        resolver.Set(*camera, "m_AdditionalShakes", additional);
    }
    static Engine::WorldDesc Desc() {
        Engine::WorldDesc d;
        // 1/16 is exact in binary floating point, so sixteen frames add up to exactly 1 s and the
        // frame on which a shake ends does not depend on rounding.
        d.fixedFrameTime = 1.f / 16.f;
        return d;
    }
    /// Init, then one frame so the rig goes live on the virtual camera.
    void Start() {
        camera->Init();
        h.world->Step();
    }
    // Reads the noise of the rig's own virtual camera, even when another camera is the one being
    // shaken.
    std::pair<float, float> Gains() const { return {noise->AmplitudeGain(), noise->FrequencyGain()}; }

    // Declared before the resolver, whose initializer dereferences h.world. The raw pointers below
    // refer to objects living in that world and are valid only as long as it is.
    Headless h;
    FrameworkTest::PathResolver resolver{*h.world};
    std::shared_ptr<ShakeProfile> fading = Profile(1.f, 0.1f, 3.f, true);
    std::shared_ptr<ShakeProfile> held = Profile(1.f, 0.1f, 3.f, false);
    Engine::Camera* renderCamera = nullptr;
    MainCamera* camera = nullptr;
    Engine::VirtualCamera* virtualCamera = nullptr;
    Engine::CameraNoise* noise = nullptr;
};

struct GainCase {
    // Total frames since Shake(), not frames since the previous row, so rows must be in rising
    // order.
    int frames;
    float amplitude, frequency;
};

TEST(MainCamera, AFadingShakeFallsToZeroOverItsDuration) {
    Rig rig(Engine::Json::array({{{"ID", "Held"}, {"Profile", {{"record", "Held"}}}}}));
    rig.Start();
    ASSERT_EQ(rig.camera->ShakenCamera(), rig.virtualCamera) << "the camera follows the rig's live camera";
    EXPECT_EQ(rig.camera->Camera(), rig.renderCamera);

    rig.camera->Shake();
    // No frame has run yet: Shake() itself puts the full gains on the noise.
    EXPECT_EQ(rig.Gains(), (std::pair{0.1f, 3.f}));
    // The gains of frame k are those of k - 1 frames of shaking.
    const GainCase fading[] = {{1, 0.1f, 3.f}, {9, 0.05f, 1.5f}, {16, 0.1f / 16.f, 3.f / 16.f}, {17, 0.f, 0.f}};
    int ran = 0;
    for (const GainCase& c : fading) {
        // Runs only the frames missing to the row's total: 1, then 8, 7 and 1.
        rig.h.world->RunFrames(c.frames - ran);
        ran = c.frames;
        EXPECT_NEAR(rig.noise->AmplitudeGain(), c.amplitude, 1e-6f) << c.frames;
        EXPECT_NEAR(rig.noise->FrequencyGain(), c.frequency, 1e-5f) << c.frames;
    }
    EXPECT_FALSE(rig.camera->IsShaking());

    rig.camera->Shake("Held");
    // The same boundary as for the fading shake: frame 16 still shows the gains, frame 17 clears
    // them.
    rig.h.world->RunFrames(16);
    EXPECT_EQ(rig.Gains(), (std::pair{0.1f, 3.f})) << "held for the whole second";
    rig.h.world->RunFrames(1);
    EXPECT_EQ(rig.Gains(), (std::pair{0.f, 0.f}));
}

TEST(MainCamera, ProfilesAreLookedUpByName) {
    Rig rig(Engine::Json::array(
        {{{"ID", "Crash"}, {"Profile", {{"record", "Held"}}}}, {{"ID", "Crash"}, {"Profile", {{"record", "Other"}}}}}));
    // Capturing starts before Start() because the duplicate ID is reported while the profiles are
    // registered, not on the later Shake().
    Engine::LogCapture log;
    rig.Start();
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING),
              (std::vector<std::string>{"The Shake Profile \"Crash\" can't be added because the profile list already "
                                        "contains this ID"}));
    rig.camera->Shake("Crash");
    // 17 frames are enough to end a 1 s shake but only about half of a 2 s one, so IsShaking()
    // tells which "Crash" was kept.
    rig.h.world->RunFrames(17);
    EXPECT_FALSE(rig.camera->IsShaking()) << "the first Crash (1 s) stayed, not the 2 s one";

    log.Clear();
    rig.camera->Shake("Nope");
    EXPECT_FALSE(rig.camera->IsShaking());
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);

    // Shake() needs the default profile to be registered as "Default".
    Rig unnamed(Engine::Json::array(), nullptr);
    unnamed.Start();
    log.Clear();
    unnamed.camera->Shake();
    EXPECT_FALSE(unnamed.camera->IsShaking());
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"Default\""));
    // A profile without an ID is still registered, under a generated name that ends in its index.
    // The spelling has to match exactly.
    unnamed.camera->Shake("ShakeProfil_0");
    EXPECT_TRUE(unnamed.camera->IsShaking());
}

TEST(MainCamera, ChangingTheShakenCameraStopsTheShake) {
    Rig rig;
    rig.Start();
    rig.camera->Shake();
    // Stops well inside the 1 s shake, with the gains at 14/16 of their start, so the zeros below
    // come from SetActiveVirtualCamera() and not from the shake running out.
    rig.h.world->RunFrames(3);
    rig.camera->SetActiveVirtualCamera();
    EXPECT_FALSE(rig.camera->IsShaking());
    EXPECT_EQ(rig.Gains(), (std::pair{0.f, 0.f}));

    // A camera of higher priority goes live: shakes move to it.
    Engine::SceneObject* close = rig.h.world->CreateObject("Close-up");
    auto* closeCamera = close->AddBehaviour<Engine::VirtualCamera>();
    closeCamera->SetPriority(50);
    auto* closeNoise = close->AddBehaviour<Engine::CameraNoise>();
    // The brain needs a frame to switch to the new camera; a shake started before it would still
    // go to the old one.
    rig.h.world->Step();
    EXPECT_EQ(rig.camera->ShakenCamera(), closeCamera);
    rig.camera->Shake();
    EXPECT_FLOAT_EQ(closeNoise->AmplitudeGain(), 0.1f);
}

TEST(MainCamera, WithoutALiveCameraShakesOnlyRecordTheirValues) {
    Rig rig;
    // Disabled before Start(), so the brain has no live camera from the first frame on.
    rig.virtualCamera->SetEnabled(false);
    rig.Start();
    rig.camera->Shake();
    EXPECT_TRUE(rig.camera->IsShaking());
    // 40 frames are 2.5 s, far beyond the 1 s duration; a shake whose time ran on without a camera
    // would have ended.
    rig.h.world->RunFrames(40);
    EXPECT_TRUE(rig.camera->IsShaking()) << "the frame tick waits for a camera";
    EXPECT_EQ(rig.Gains(), (std::pair{0.f, 0.f})) << "untouched";

    Engine::LogCapture log;
    rig.camera->SetActiveVirtualCamera();
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "the camera brain shows no virtual camera"));
}

} // namespace
