#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/CameraBrain.h"
#include "engine/services/CameraNoise.h"
#include "engine/services/VirtualCamera.h"
#include "engine/services/VirtualCameraRig.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

float Distance(const Vec3& a, const Vec3& b) { return glm::distance(a, b); }

/// A render camera with a brain and three virtual cameras A, B, C standing at x = 1, 2, 3.
struct CameraRig : ::testing::Test {
    World world;
    CameraBrain* brain = world.CreateObject("Main Camera")->AddBehaviour<CameraBrain>();
    VirtualCamera* a = MakeCamera("A", 1.f, 10);
    VirtualCamera* b = MakeCamera("B", 2.f, 10);
    VirtualCamera* c = MakeCamera("C", 3.f, 5);
    std::vector<std::string> switches; // "now<-previous", "none" for no camera

    VirtualCamera* MakeCamera(const char* name, float x, int priority) {
        SceneObject* o = world.CreateObject(name);
        o->SetPosition({x, 0, 0});
        auto* cam = o->AddBehaviour<VirtualCamera>();
        cam->SetPriority(priority);
        return cam;
    }
    void SetUp() override {
        brain->AddCameraActivatedListener([this](VirtualCamera* now, VirtualCamera* previous) {
            switches.push_back((now ? now->Object().Name() : "none") + "<-" +
                               (previous ? previous->Object().Name() : "none"));
        });
    }
    std::string Live() const {
        VirtualCamera* cam = brain->ActiveVirtualCamera();
        return cam ? cam->Object().Name() : "none";
    }
};

TEST_F(CameraRig, BrainShowsTheHighestPriorityActiveCamera) {
    struct Step {
        const char* what;
        std::function<void(CameraRig&)> change;
        const char* live;
        std::vector<std::string> told; // notifications of this step
    };
    const Step steps[] = {
        {"a tie goes to the latest activated", [](CameraRig&) {}, "B", {"B<-none"}},
        {"a higher priority wins", [](CameraRig& t) { t.c->SetPriority(20); }, "C", {"C<-B"}},
        {"its object switched off", [](CameraRig& t) { t.c->Object().SetActive(false); }, "B", {"B<-C"}},
        {"re-activated A is now the latest of the tie",
         [](CameraRig& t) {
             t.a->SetEnabled(false);
             t.a->SetEnabled(true);
         },
         "A",
         {"A<-B"}},
        {"priorities as the camera demo sets them",
         [](CameraRig& t) {
             t.a->SetPriority(0);
             t.b->SetPriority(1);
         },
         "B",
         {"B<-A"}},
        {"destroyed", [](CameraRig& t) { t.world.Destroy(&t.b->Object()); }, "A", {"A<-none"}},
        {"none left", [](CameraRig& t) { t.a->SetEnabled(false); }, "none", {"none<-A"}},
    };
    for (const Step& s : steps) {
        switches.clear();
        s.change(*this);
        world.Step();
        EXPECT_EQ(Live(), s.live) << s.what;
        EXPECT_EQ(switches, s.told) << s.what;
    }
    EXPECT_EQ(brain->Object().Position(), Vec3(1, 0, 0)) << "with no camera left the view stays where it was";
}

TEST_F(CameraRig, BrainTakesThePoseAndFieldOfViewAndBlendsOnASwitch) {
    b->SetFieldOfView(40.f);
    world.Step();
    EXPECT_EQ(brain->Object().Position(), Vec3(2, 0, 0));
    EXPECT_EQ(brain->FieldOfView(), 40.f);

    brain->SetBlendTime(1.f);
    a->SetPriority(11); // A at x = 1, field of view 60
    world.RunFor(0.5f);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(brain->Object().Position().x, 1.5f, 0.01f) << "halfway in time is halfway in place";
    EXPECT_NEAR(brain->FieldOfView(), 50.f, 0.2f);
    world.RunFor(0.6f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->Object().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(brain->FieldOfView(), 60.f);
}

TEST(CameraTargets, FollowOffsetInTargetOrWorldSpaceAndLookAt) {
    World world;
    SceneObject* runner = world.CreateObject("Runner");
    runner->SetPosition({10, 0, 0});
    runner->SetEuler({0, 90, 0}); // facing +X
    auto* cam = world.CreateObject("Cam")->AddBehaviour<VirtualCamera>();
    cam->SetFollow(runner);
    cam->SetLookAt(runner);
    cam->SetFollowOffset({0, 2, -5}); // behind and above
    world.Step();
    EXPECT_LT(Distance(cam->Object().Position(), {5, 2, 0}), 1e-4f) << "behind a runner facing +X is -X";
    EXPECT_LT(Distance(cam->Object().Forward(), glm::normalize(Vec3(5, -2, 0))), 1e-4f);

    cam->SetFollowSpace(FollowSpace::WORLD);
    world.Step();
    EXPECT_LT(Distance(cam->Object().Position(), {10, 2, -5}), 1e-4f);

    cam->SetPositionDamping(0.5f);
    runner->SetPosition({20, 0, 0});
    world.Step();
    const float moved = cam->Object().Position().x - 10.f;
    EXPECT_GT(moved, 0.f);
    EXPECT_LT(moved, 1.f) << "damping covers a little of the way per frame";
    world.RunFor(5.f);
    EXPECT_LT(Distance(cam->Object().Position(), {20, 2, -5}), 1e-3f);
}

TEST(CameraTargets, SceneFilesNameTargetsAndCopiesKeepThem) {
    const TestSupport::TempFolder content;
    content.Write("build.json", R"({"scenes": ["Chase"]})");
    content.Write("scenes/Chase.json", R"({"objects": [
        {"name": "Course", "children": [{"name": "Runner", "position": [0, 0, 30]}]},
        {"name": "Main Camera", "behaviours": [{"class": "CameraBrain", "fields": {"blendTime": 0}}]},
        {"name": "Chase Cam", "behaviours": [
            {"class": "VirtualCamera", "fields": {"follow": {"object": "Course/Runner"}, "followOffset": [0, 4, -6],
             "lookAt": {"object": "Course/Runner"}, "fieldOfView": 50}},
            {"class": "CameraNoise", "fields": {"amplitudeGain": 0}}]}]})");
    {
        WorldDesc desc;
        desc.contentRoot = content.Path();
        World world(desc);
        LogCapture log;
        ASSERT_TRUE(world.GetModule<SceneLoader>().LoadScene("Chase"));
        world.Step();
        EXPECT_EQ(log.Count(LogLevel::ERROR), 0) << (log.Messages().empty() ? "" : log.Messages()[0].text);
        auto* brain = world.FindFirst<CameraBrain>();
        ASSERT_NE(brain, nullptr);
        EXPECT_LT(Distance(brain->Object().Position(), {0, 4, 24}), 1e-4f);
        EXPECT_EQ(brain->FieldOfView(), 50.f);

        SceneObject* camera = world.FindByName("Chase Cam");
        SceneObject* copy = Instantiate(world, camera, {9, 9, 9}, Quat(1.f, 0.f, 0.f, 0.f));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Get<VirtualCamera>()->Follow(), world.FindByName("Runner"))
            << "a target outside the copied tree stays the same object";
        EXPECT_EQ(copy->Get<VirtualCamera>()->FieldOfView(), 50.f);
    }
}

TEST(CameraNoise, NoShakeAtGainZeroAndASmoothBoundedOneAbove) {
    struct Run {
        std::vector<Vec3> positions;
        float largestStep = 0.f;
        bool objectStill = true;
    };
    auto run = [](float amplitudeGain) {
        World world;
        auto* brain = world.CreateObject("Main Camera")->AddBehaviour<CameraBrain>();
        SceneObject* camObject = world.CreateObject("Cam");
        camObject->AddBehaviour<VirtualCamera>();
        auto* noise = camObject->AddBehaviour<CameraNoise>();
        noise->SetAmplitudeGain(amplitudeGain);
        noise->SetFrequencyGain(3.f);
        Run r;
        for (int frame = 0; frame < 120; ++frame) {
            world.Step();
            r.positions.push_back(brain->Object().Position());
            if (frame > 0)
                r.largestStep = std::max(r.largestStep, Distance(r.positions[frame], r.positions[frame - 1]));
            r.objectStill = r.objectStill && camObject->Position() == Vec3(0.f);
        }
        return r;
    };
    const Run still = run(0.f);
    for (const Vec3& p : still.positions)
        EXPECT_EQ(p, Vec3(0.f));

    const Run shaking = run(0.5f);
    const Vec3 bound = 0.5f * CameraNoise().PositionAmplitude();
    float farthest = 0.f;
    for (const Vec3& p : shaking.positions) {
        EXPECT_LE(std::fabs(p.x), bound.x + 1e-5f);
        EXPECT_LE(std::fabs(p.y), bound.y + 1e-5f);
        EXPECT_LE(std::fabs(p.z), bound.z + 1e-5f);
        farthest = std::max(farthest, glm::length(p));
    }
    EXPECT_GT(farthest, 0.2f * bound.x) << "a gain above zero visibly shakes";
    EXPECT_LT(shaking.largestStep, 0.25f * bound.x) << "smooth: no jumps from one frame to the next";
    EXPECT_TRUE(shaking.objectStill) << "the shake is in the view only, never in the camera's object";
    EXPECT_EQ(run(0.5f).positions, shaking.positions) << "the same shake on every run";
}

TEST(CameraBrainListeners, AListenerOwnedByADestroyedBehaviourIsDropped) {
    World world;
    auto* brain = world.CreateObject("Main Camera")->AddBehaviour<CameraBrain>();
    SceneObject* owner = world.CreateObject("MainCameraScript");
    auto* ownerBehaviour = owner->AddBehaviour<Behaviour>();
    int calls = 0;
    brain->AddCameraActivatedListener([&calls](VirtualCamera*, VirtualCamera*) { ++calls; }, ownerBehaviour->Handle());
    auto* first = world.CreateObject("First")->AddBehaviour<VirtualCamera>();
    world.Step();
    EXPECT_EQ(calls, 1);
    world.Destroy(owner);
    first->SetPriority(0);
    world.CreateObject("Second")->AddBehaviour<VirtualCamera>();
    world.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(brain->ActiveVirtualCamera()->Object().Name(), "Second");
}

} // namespace
