// The camera behaviours: the aspect pose, the resolution scaler, the auto-focus steps and its stored zoom, the
// switcher and its errors, the speed camera, the name tag layout and the race camera's fading.

#include "framework/support/LevelContent.h"

#include "game/camera/CameraAutoFocus.h"
#include "game/camera/CameraAutoSwitch.h"
#include "game/camera/CameraSpeedBehavior.h"
#include "game/camera/CameraSwitcher.h"
#include "game/camera/NameTagLayout.h"
#include "game/camera/RaceCameraCtrl.h"
#include "game/camera/ResolutionScaler.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

using Engine::LogLevel;
using Engine::Vec3;
using FrameworkTest::Headless;

namespace {

// Fixes the frame at 1/50 s; the frame counts and per-tick steps in the tests that use it rest on
// 0.02 s.
Engine::WorldDesc Screen(int width, int height) {
    Engine::WorldDesc d;
    d.screenWidth = width;
    d.screenHeight = height;
    d.fixedFrameTime = 1.f / 50.f;
    return d;
}

} // namespace

// The blend is (aspect - 0.45461202) / 0.10760689, held between 0 and 1. An aspect of 0.45 gives
// -0.04 and becomes 0; 0.5625 gives 1.003 and becomes 1. For 1242 x 2436 the aspect is 0.5099 and
// the blend 0.513, which puts the camera at z = -11.95 with a pitch of 24.9 degrees.
TEST(CameraAutoSwitch, PoseFollowsTheScreensAspect) {
    struct Case {
        const char* what;
        int width, height;
        float blend; // 0 narrow pose, 1 wide pose
    } cases[] = {
        {"1080 x 2400, aspect 0.45: narrow", 1080, 2400, 0.f},
        {"540 x 1200, the same shape", 540, 1200, 0.f},
        {"1080 x 1920, 9:16: wide", 1080, 1920, 1.f},
        {"540 x 960, 9:16: wide", 540, 960, 1.f},
        {"1242 x 2436, aspect 0.51: about halfway", 1242, 2436, (1242.f / 2436.f - 0.45461202f) / 0.10760689f},
        {"a landscape screen: wide", 1920, 1080, 1.f},
    };
    for (const Case& c : cases) {
        // The screen size is part of the world's description, so each row builds its own world.
        Headless h(Screen(c.width, c.height));
        Engine::SceneObject *narrow = nullptr, *wide = nullptr, *cam = nullptr;
        h.Load([&](Engine::World& w) {
            narrow = w.CreateObject("Narrow");
            narrow->SetPosition({0, 8, -14});
            narrow->SetEuler({30, 0, 0});
            wide = w.CreateObject("Wide");
            wide->SetPosition({0, 6, -10});
            wide->SetEuler({20, 0, 0});
            cam = w.CreateObject("Cam");
            auto* sw = cam->AddBehaviour<CameraAutoSwitch>();
            // The switcher sits on the object it moves; the other two objects only lend their
            // poses.
            sw->_virtualCamera = cam->Handle();
            sw->_cameraNarrowAspect = narrow->Handle();
            sw->_cameraWideAspect = wide->Handle();
        });
        h.world->Step();
        const Vec3 expected = glm::mix(Vec3(0, 8, -14), Vec3(0, 6, -10), c.blend);
        EXPECT_NEAR(glm::distance(cam->Position(), expected), 0.f, 1e-4f) << c.what;
        // The pitch has to follow the same blend as the position, from 30 degrees in the narrow
        // pose to 20 in the wide one.
        EXPECT_NEAR(cam->Euler().x, 30.f - 10.f * c.blend, 0.01f) << c.what;
    }
    EXPECT_NEAR(CameraAutoSwitch::BlendForAspect(1242.f / 2436.f), 0.513f, 0.005f);
}

// The factor is the screen's width over height, capped at 0.55, divided by the reference's height
// over width. A 1920 x 1080 reference gives 0.5625, so a 1080 x 2400 screen scales by 0.45 /
// 0.5625 = 0.8.
TEST(ResolutionScaler, ScalesWithTheScreensAspect) {
    struct Case {
        const char* what;
        Engine::Vec2 reference;
        int width, height;
        float factor;
    } cases[] = {
        {"1920 x 1080 reference on 1080 x 1920: 0.55 / (1080/1920)", {1920, 1080}, 1080, 1920, 0.55f / 0.5625f},
        {"the same on a narrower screen: its aspect", {1920, 1080}, 1080, 2400, 0.45f / 0.5625f},
        {"a square reference: aspect capped at 0.55", {1000, 1000}, 1080, 1080, 0.55f},
        {"a zero side: left alone", {0, 1080}, 1080, 1920, 1.f},
    };
    for (const Case& c : cases) {
        Headless h(Screen(c.width, c.height));
        Engine::LogCapture log;
        ResolutionScaler* scaler = h.Add<ResolutionScaler>("Badge", [&](ResolutionScaler& s) {
            s.referenceResolution = c.reference;
            // Starts from 2 rather than 1 to show that the factor multiplies the existing scale:
            // 0.8 has to end at 1.6.
            s.Object().SetLocalScale({2, 2, 2});
        });
        h.world->Step();
        EXPECT_NEAR(scaler->Object().LocalScale().x, 2.f * c.factor, 1e-4f) << c.what;
        // Only the reference with a zero side may warn, and once; its scale stays at 2.
        EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "ResolutionScaler").size(),
                  c.reference.x == 0.f ? 1u : 0u)
            << c.what;
    }
}

namespace {

/// A camera at the origin looking along +Z, the close pose at z = 0 and the wide pose 20 units back, and markers.
struct FocusRig {
    // Builds the scene in one load. The zoom runs from 0 at the close pose to 1 at the wide pose,
    // so a step of 0.05 moves the camera one unit back.
    explicit FocusRig(std::vector<Vec3> markers, bool keep = true, bool continuous = false, float tolerance = 0.2f)
        : h(Screen(540, 960)) {
        // Written before the scene loads, so the value is already there when the behaviour first
        // looks for it.
        if (keep && stored) h.Settings().SetFloat("last_cam_zoom", *stored);
        h.Load([&](Engine::World& w) {
            Engine::SceneObject* close = w.CreateObject("Close");
            Engine::SceneObject* wide = w.CreateObject("Wide");
            wide->SetPosition({0, 0, -20});
            Engine::SceneObject* camObject = w.CreateObject("Camera");
            auto* cam = camObject->AddBehaviour<Engine::Camera>();
            auto* bounds = w.CreateObject("Bounds")->AddBehaviour<CameraBounds>();
            for (size_t i = 0; i < markers.size(); ++i) {
                Engine::SceneObject* m = w.CreateObject("Marker " + std::to_string(i));
                m->SetPosition(markers[i]);
                // The markers go into the bounds list; these are the points that have to be in
                // view.
                bounds->_boundsObject.push_back(m->Handle());
            }
            focus = w.CreateObject("Focus")->AddBehaviour<CameraAutoFocus>();
            focus->_bounds = bounds->Handle<CameraBounds>();
            focus->_cam = cam->Handle<Engine::Camera>();
            focus->_camTransform = camObject->Handle();
            focus->_closeCamTransform = close->Handle();
            focus->_largeCamTransform = wide->Handle();
            camera = camObject;
            focus->_keepValueBetweenLevels = keep;
            focus->_continuousRecalculation = continuous;
            focus->_widthTolerance = focus->_heightTolerance = tolerance;
        });
    }
    // Shared by all rigs and kept from one test to the next, so each test assigns it before
    // building a rig.
    inline static std::optional<float> stored;
    Headless h;
    CameraAutoFocus* focus = nullptr;
    Engine::SceneObject* camera = nullptr;
};

} // namespace

TEST(CameraAutoFocus, ZoomsOutInStepsUntilEverythingFitsThenStoresAndStops) {
    FocusRig::stored = 0.f;
    // Markers 3.5 to the side, 10 ahead of the close pose: they fit once the camera is far enough back.
    FocusRig rig({{-3.5f, 0, 10}, {3.5f, 0, 10}});
    Engine::LogCapture log;
    std::vector<float> zooms;
    // From 0 to 1 takes 20 steps of 0.05, so 40 frames are enough to settle and the cap only stops
    // a loop that never finishes.
    for (int i = 0; i < 40 && !rig.focus->_done; ++i) {
        rig.h.world->Step();
        zooms.push_back(rig.focus->_cameraZoomAdvancement);
    }
    ASSERT_TRUE(rig.focus->_done);
    ASSERT_GE(zooms.size(), 3u);
    EXPECT_NEAR(zooms[0], 0.05f, 1e-5f) << "0.05 a frame from the stored 0";
    EXPECT_NEAR(zooms[1], 0.10f, 1e-5f);
    const float settled = rig.focus->_cameraZoomAdvancement;
    // Settling strictly between the ends shows that the fit was found on the way, not at either
    // limit.
    EXPECT_GT(settled, 0.f);
    EXPECT_LT(settled, 1.f);
    // The fallback of -1 lies outside the zoom range, so a missing key cannot pass for a stored
    // value.
    EXPECT_FLOAT_EQ(rig.h.Settings().GetFloat("last_cam_zoom", -1.f), settled);
    // The poses lie at z = 0 and z = -20, so the camera's depth is -20 times the zoom.
    EXPECT_NEAR(rig.camera->Position().z, -20.f * settled, 1e-3f);
    // The log says when the answer changes, not every frame.
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::INFO, "All in view : False").size(), 1u);
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::INFO, "All in view : True").size(), 1u);
    // Done: it stays.
    rig.h.world->Step();
    // One more frame after finishing must leave the zoom alone.
    EXPECT_FLOAT_EQ(rig.focus->_cameraZoomAdvancement, settled);

    // The next level starts from the stored value and has nothing to do.
    FocusRig::stored = settled;
    FocusRig next({{-3.5f, 0, 10}, {3.5f, 0, 10}});
    next.h.world->Step();
    // At the settled zoom the same markers already fit, so the first frame takes no step.
    EXPECT_FLOAT_EQ(next.focus->_cameraZoomAdvancement, settled);
}

TEST(CameraAutoFocus, StoredZoomOnlyWhenKeptAndOnlyAfterATenthOfASecond) {
    FocusRig::stored = 0.7f;
    FocusRig notKept({{0, 0, 10}}, /*keep=*/false);
    notKept.h.world->Step();
    // Without a kept value the zoom begins at the wide pose, 1.
    EXPECT_FLOAT_EQ(notKept.focus->_cameraZoomAdvancement, 1.f) << "the stored value is ignored";
    EXPECT_FLOAT_EQ(notKept.h.Settings().GetFloat("last_cam_zoom", -1.f), -1.f) << "and nothing is stored";

    FocusRig::stored = 0.7f;
    FocusRig kept({{0, 0, 10}});
    // Frames of 1/50 s: the first ones come before 0.1 s of real time, so nothing is stored or settled yet.
    kept.h.world->Step();
    EXPECT_FLOAT_EQ(kept.focus->_cameraZoomAdvancement, 0.7f);
    EXPECT_FALSE(kept.focus->_done);
    // Removes the key so that its return can only come from a new write. After four frames, or
    // 0.08 s, it is still absent; after eight, or 0.16 s, it must be back.
    kept.h.Settings().Delete("last_cam_zoom");
    for (int i = 0; i < 3; ++i)
        kept.h.world->Step();
    EXPECT_FALSE(kept.h.Settings().Has("last_cam_zoom"));
    for (int i = 0; i < 4; ++i)
        kept.h.world->Step();
    EXPECT_TRUE(kept.focus->_done);
    // The single centred marker already fits at 0.7, so the value written is the one the rig
    // started with.
    EXPECT_FLOAT_EQ(kept.h.Settings().GetFloat("last_cam_zoom", -1.f), 0.7f);
}

TEST(CameraAutoFocus, MarkersThatCanNeverFitStopAtTheWidePose) {
    // From 0.9 the limit is two steps away, so most of the 20 frames run with the zoom already at
    // 1.
    FocusRig::stored = 0.9f;
    // A marker behind the wide pose is never in front of the camera.
    FocusRig rig({{0, 0, -40}});
    Engine::LogCapture log;
    for (int i = 0; i < 20; ++i)
        rig.h.world->Step();
    EXPECT_FLOAT_EQ(rig.focus->_cameraZoomAdvancement, 1.f);
    // Reaching the wide pose ends the search even though the marker is out of view, and the
    // warning is given once, not in each frame.
    EXPECT_TRUE(rig.focus->_done);
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "CameraAutoFocus 'Focus': the markers do not fit").size(),
              1u);
}

TEST(CameraAutoFocus, ContinuousRecalculationZoomsBackInWhenEverythingIsWellInside) {
    FocusRig::stored = 1.f;
    FocusRig rig({{0, 0, 10}}, true, /*continuous=*/true, /*tolerance=*/0.05f);
    for (int i = 0; i < 5; ++i)
        rig.h.world->Step();
    // Five frames of 0.05 take the zoom from 1 to 0.75.
    EXPECT_NEAR(rig.focus->_cameraZoomAdvancement, 0.75f, 1e-4f) << "a centred marker: zooms in 0.05 a frame";
    for (int i = 0; i < 40; ++i)
        rig.h.world->Step();
    // The remaining 0.75 needs 15 frames; the other 25 check that it stops at 0 instead of going
    // negative.
    EXPECT_FLOAT_EQ(rig.focus->_cameraZoomAdvancement, 0.f) << "down to the close pose, no further";
    EXPECT_FALSE(rig.focus->_done) << "continuous: never done";
}

TEST(CameraSwitcher, OneCameraLiveAndBadIndicesRefused) {
    Headless h;
    CameraSwitcher* sw = nullptr;
    std::vector<Engine::VirtualCamera*> cams;
    h.Load([&](Engine::World& w) {
        // The cameras are created before the switcher is wired, because the resolver looks them up
        // by these object names.
        for (int i = 0; i < 3; ++i)
            cams.push_back(w.CreateObject("Cam " + std::to_string(i))->AddBehaviour<Engine::VirtualCamera>());
        sw = w.CreateObject("Switcher")->AddBehaviour<CameraSwitcher>();
        FrameworkTest::PathResolver resolver(w);
        resolver.Set(*sw, "_cameras",
                     Engine::Json::array({{{"object", "Cam 0"}}, {{"object", "Cam 1"}}, {{"object", "Cam 2"}}}));
        resolver.Set(*sw, "_currentCamIndex", 1);
    });
    h.world->Step();
    // Reads which camera objects are active, in creation order, so one comparison shows both that
    // the right one is live and that the others are off.
    auto active = [&] {
        std::vector<bool> out;
        for (auto* c : cams)
            out.push_back(c->Object().ActiveSelf());
        return out;
    };
    EXPECT_EQ(active(), (std::vector<bool>{false, true, false}));
    // The switch is checked without a step in between: it has to take effect within the call.
    sw->SetCameraIndex(2);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
    // The two indices just outside the valid range of 0 to 2. A refusal has to leave both the
    // index and the live camera as they were.
    for (int bad : {-1, 3}) {
        Engine::LogCapture log;
        sw->SetCameraIndex(bad);
        EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::ERROR),
                  std::vector<std::string>{"CameraSwitch don't have a camera with index : " + std::to_string(bad)});
        EXPECT_EQ(sw->CurrentCamIndex(), 2);
        EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
    }
}

// The camera keeps its starting direction from the runner and only the distance changes with the
// speed factor. With limits of 10 and 20, a factor of 0.5 means 15 units along (0, 0.6, -0.8),
// which is (0, 9, -12).
TEST(CameraSpeedBehavior, BacksOffWithSpeedAndEasesIn) {
    Headless h(Screen(540, 960));
    Engine::SceneObject *runner = nullptr, *cam = nullptr;
    CameraSpeedBehavior* speed = nullptr;
    h.Load([&](Engine::World& w) {
        runner = w.CreateObject("Runner");
        cam = w.CreateObject("Cam");
        cam->SetPosition({0, 3, -4}); // direction (0, 0.6, -0.8) from the runner
        speed = cam->AddBehaviour<CameraSpeedBehavior>();
        speed->follow_Object = runner->Handle();
        speed->min_distance = 10.f;
        speed->max_distance = 20.f;
        speed->damping = 1.f; // straight onto the target each tick
    });
    h.world->Step();
    EXPECT_NEAR(glm::distance(cam->Position(), Vec3(0, 6, -8)), 0.f, 1e-4f) << "speed factor 0: min_distance";
    speed->UpdateSpeedFactor(0.5f);
    h.world->Step();
    EXPECT_NEAR(glm::distance(cam->Position(), Vec3(0, 9, -12)), 0.f, 1e-4f) << "halfway along a linear curve";
    speed->UpdateSpeedFactor(3.f);
    h.world->Step();
    EXPECT_NEAR(glm::distance(cam->Position(), Vec3(0, 12, -16)), 0.f, 1e-4f) << "clamped to 1: max_distance";

    // A smooth transition starts from a standstill and ends once its fraction passes the damping.
    speed->damping = 0.5f;
    speed->smoothTransitionSpeed = 10.f; // +0.2 per 0.02 s tick
    // The target drops back to 10 units while the camera is still 20 away, so any fraction above
    // zero would visibly move it.
    speed->UpdateSpeedFactor(0.f);
    speed->PlaySmoothTransition();
    const Vec3 before = cam->Position();
    h.world->Step(); // one tick: fraction 0, the camera does not move
    EXPECT_NEAR(glm::distance(cam->Position(), before), 0.f, 1e-4f);
    // The fraction is used first and raised afterwards: the first tick moves by 0 and leaves 0.2
    // for the next.
    EXPECT_NEAR(speed->DampingTransition(), 0.2f, 1e-4f);
    // The fraction goes on to 0.4 and then 0.6, which passes the damping of 0.5, so the transition
    // ends within these three ticks and its fraction returns to 0.
    for (int i = 0; i < 3; ++i)
        h.world->Step();
    EXPECT_FALSE(speed->InSmoothTransition());
    EXPECT_FLOAT_EQ(speed->DampingTransition(), 0.f);
}

TEST(CameraSpeedBehavior, FollowTurnsKeepsTheCameraBehindATurningRunner) {
    Headless h(Screen(540, 960));
    Engine::SceneObject *runner = nullptr, *cam = nullptr;
    h.Load([&](Engine::World& w) {
        runner = w.CreateObject("Runner");
        cam = w.CreateObject("Cam");
        cam->SetPosition({0, 3, -4});
        auto* speed = cam->AddBehaviour<CameraSpeedBehavior>();
        speed->follow_Object = runner->Handle();
        // Equal limits take speed out of the picture, and 5 is the length of the starting offset
        // (0, 3, -4), so only the turn moves the camera.
        speed->min_distance = speed->max_distance = 5.f;
        speed->damping = 1.f;
        speed->_followTurns = true;
    });
    h.world->Step();
    runner->SetEuler({0, 90, 0}); // now facing +X
    h.world->Step();
    // A yaw of 90 degrees carries the offset's -Z part to -X, while the height of 3 stays.
    EXPECT_NEAR(glm::distance(cam->Position(), Vec3(-4, 3, 0)), 0.f, 1e-3f);
}

TEST(NameTagLayout, TagsStayOnScreenAndGiveWay) {
    // The canvas origin is its middle, so x runs to 540 and y to 960 either way. With the 16
    // margin, a 250 x 66 tag can have its bottom-middle point at most at x = 399 and between y =
    // -944 and 878.
    const Engine::Vec2 canvas{1080, 1920}, size{250, 66};
    struct Case {
        const char* what;
        std::vector<Engine::Vec2> wanted; // bottom-middle points, nearest runner first
        std::vector<Engine::Vec2> placed; // where they end up (bottom-middle)
        std::vector<bool> room;
    } cases[] = {
        {"a tag past the right edge comes back inside", {{700, 0}}, {{540 - 16 - 125, 0}}, {true}},
        {"a tag above the top comes down", {{0, 1000}}, {{0, 960 - 16 - 66}}, {true}},
        {"below the bottom comes up", {{0, -1200}}, {{0, -960 + 16}}, {true}},
        {"apart: both stay", {{-300, 0}, {300, 0}}, {{-300, 0}, {300, 0}}, {true, true}},
        {"on top of each other: the farther one moves up", {{0, 0}, {20, 10}}, {{0, 0}, {20, 70}}, {true, true}},
        {"a pile of three stacks up", {{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 70}, {0, 140}}, {true, true, true}},
        {"no room above the top: the farther one goes below", {{0, 878}, {0, 878}}, {{0, 878}, {0, 808}}, {true, true}},
    };
    for (const Case& c : cases) {
        // The order matters: earlier tags keep their place and later ones give way, so the nearest
        // runner has to come first.
        std::vector<std::pair<Engine::Vec2, Engine::Vec2>> wanted;
        for (Engine::Vec2 w : c.wanted)
            wanted.emplace_back(w, size);
        const auto boxes = NameTagLayout::Arrange(wanted, canvas, 16.f);
        ASSERT_EQ(boxes.size(), c.placed.size()) << c.what;
        // Results come back in the order they were asked for, so each index compares with its own
        // row entry; the second value tells whether room was found.
        for (size_t i = 0; i < boxes.size(); ++i) {
            const TagBox& b = boxes[i].first;
            EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, c.placed[i].x, 0.01f) << c.what << " #" << i;
            EXPECT_NEAR(b.min.y, c.placed[i].y, 0.01f) << c.what << " #" << i;
            EXPECT_EQ(boxes[i].second, c.room[i]) << c.what << " #" << i;
        }
    }
    // A crowd bigger than the tries: the last ones fade instead of overlapping.
    std::vector<std::pair<Engine::Vec2, Engine::Vec2>> crowd(NameTagLayout::c_MaxTries + 3, {{0, 0}, size});
    // All the tags want the same spot and outnumber the tries by three, so the last one runs out
    // of attempts and is reported without room.
    const auto boxes = NameTagLayout::Arrange(crowd, canvas, 16.f);
    EXPECT_FALSE(boxes.back().second);
}

// The alpha combines two rules. Distance to the camera gives 0 up to 1.6 units and rises to 1 at
// 4, so 3.15 units gives 1.55 / 2.4 = 0.65. A runner between the camera and the player, close to
// the line joining them, gets 0.3.
TEST(RaceCameraCtrl, RunnersInTheWayFadeAndNearOnesVanish) {
    Headless h;
    RaceCameraCtrl* ctrl = h.Add<RaceCameraCtrl>("Ctrl");
    // The line of sight drops from (0, 5, -10) to the origin, so its midpoint is (0, 2.5, -5).
    // That point is 5.6 units from the camera, clear of the near range, so its 0.3 comes from the
    // line alone.
    const Vec3 camera{0, 5, -10}, player{0, 0, 0};
    struct Case {
        const char* what;
        Vec3 runner;
        float alpha;
    } cases[] = {
        {"on the line of sight, halfway", {0, 2.5f, -5}, 0.3f},
        {"beside the line", {4, 2.5f, -5}, 1.f},
        {"behind the player's runner", {0, -1, 2}, 1.f},
        {"behind the camera", {0, 6, -14}, 1.f},
        {"inside the near distance", {1, 5, -9}, 0.f},
        {"fading in before the near plane", {3.15f, 5, -10}, (3.15f - 1.6f) / (4.f - 1.6f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ctrl->AlphaFor(camera, player, c.runner), c.alpha, 1e-4f) << c.what;
    // The finish shot: whoever is nearer to the camera than the winner fades, whoever is beyond stays.
    EXPECT_NEAR(ctrl->AlphaFor(camera, player, {4, 0, -6}, true), 0.3f, 1e-4f);
    // The last argument selects the finish shot, where the distance to the camera decides instead
    // of the line. The winner is 11.2 units away; the runner at 7.5 fades, while this one at 14.5
    // stays fully visible.
    EXPECT_NEAR(ctrl->AlphaFor(camera, player, {4, 0, 3}, true), 1.f, 1e-4f);
}
