/*
 * Drives an Animator through World frames and compares its clock and state with the transforms its
 * clips write to the objects below it. The fixture sets three fields as JSON inside a load batch,
 * and most tests then play, trigger or pause that one runner. The last three tests build their own
 * Animator to cover a missing part, refused data and clip files. Play acts at once, while a
 * trigger waits for the next frame, so the tests step the world between setting a trigger and
 * checking its effect. Normalized time is in clip lengths, not seconds, and a looping state counts
 * on past 1.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A runner whose "Body" bobs in "Run" (looping, 1 s), tips over in "Death" (one-shot, 0.5 s) and hops in
// "Stamp" (one-shot, 0.2 s, then "Idle"). Trigger "Stamp" works from any state, "Fall" only from "Run".
const char* c_States = R"([
  {"name": "Run", "clip": {"length": 1, "loop": true, "tracks": [
      {"path": "Body", "position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]], [1, [0, 0, 0]]]}]}},
  {"name": "Death", "clip": {"length": 0.5, "tracks": [
      {"path": "Body", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [90, 0, 0]}]}]}},
  {"name": "Stamp", "next": "Idle", "clip": {"length": 0.2, "tracks": [
      {"path": "Body", "scale": [[0, [1, 1, 1]], [0.2, [2, 2, 2]]]}]}},
  {"name": "Idle"}
])";
const char* c_Transitions = R"([
  {"trigger": "Stamp", "to": "Stamp"},
  {"trigger": "Fall", "from": "Run", "to": "Death"}
])";

// The track path "Body" is looked up below the object that holds the Animator, so the child's name
// here and the paths in c_States must stay the same.
struct AnimatorOnRunner : ::testing::Test {
    World world; // 1/60 s frames
    SceneObject* runner = world.CreateObject("Runner");
    SceneObject* body = world.CreateObject("Body", runner);
    Animator* animator = nullptr;

    void SetUp() override {
        world.BeginLoadBatch(); // fields are set before the creation hook, as when a scene file loads
        animator = runner->AddBehaviour<Animator>();
        ASSERT_EQ(animator->SetField("states", Json::parse(c_States)), "");
        ASSERT_EQ(animator->SetField("transitions", Json::parse(c_Transitions)), "");
        ASSERT_EQ(animator->SetField("defaultState", "Run"), "");
        // Closing the batch lets the default state start: the tests find "Run" playing without a
        // call to Play. All three fields therefore have to be set before this line.
        world.EndLoadBatch();
    }
    float BodyHeight() const { return body->LocalPosition().y; }
};

TEST_F(AnimatorOnRunner, PlayRestartsAStateAtItsFirstPoseEvenMidLoop) {
    EXPECT_TRUE(animator->IsPlaying("Run"));
    // The loop wraps 1.25 s to 0.25 s, halfway from the key at 0 to the one at 0.5, so the height
    // is 0.5. The normalized time keeps the finished pass and reads 1.25.
    world.RunFor(1.25f); // a quarter into the second pass of the loop
    EXPECT_NEAR(animator->NormalizedTime(), 1.25f, 0.02f);
    EXPECT_NEAR(BodyHeight(), 0.5f, 0.05f);

    animator->Play("Run");
    EXPECT_EQ(animator->NormalizedTime(), 0.f);
    EXPECT_EQ(BodyHeight(), 0.f) << "the first pose is set by Play itself, before any frame";

    // The start time is a fraction of the clip: 0.5 of 0.5 s is 0.25 s, halfway to the 90 degree
    // key, which gives 45.
    animator->Play("Death", 0.5f);
    EXPECT_NEAR(body->LocalEuler().x, 45.f, 0.01f) << "a start time other than 0 poses there";
    // One second is far more than the 0.25 s left, so the clock has to stop at exactly 1 and not
    // run past the end as a looping state does.
    world.RunFor(1.f);
    EXPECT_TRUE(animator->IsPlaying("Death")) << "a one-shot state holds its last pose";
    EXPECT_EQ(animator->NormalizedTime(), 1.f);
    EXPECT_NEAR(body->LocalEuler().x, 90.f, 0.01f);
}

TEST_F(AnimatorOnRunner, SpeedScalesPlayback) {
    struct Case {
        float speed;
        float normalizedAfterQuarterSecond;
        float height;
    };
    // The clock moves by 0.25 s times the speed. Speed 2 reaches the top key at 0.5, and speed 4
    // makes one full pass and is back at height 0. Speed -1 gives -0.25, which wraps to 0.75 of
    // the loop, halfway down from the top, so the height is 0.5 again.
    const Case cases[] = {{1.f, 0.25f, 0.5f}, {2.f, 0.5f, 1.f}, {4.f, 1.f, 0.f}, {0.f, 0.f, 0.f}, {-1.f, -0.25f, 0.5f}};
    for (const Case& c : cases) {
        // Play puts the clock back to 0, so the cases do not add up.
        animator->Play("Run");
        animator->SetSpeed(c.speed);
        world.RunFrames(15); // 0.25 s
        EXPECT_NEAR(animator->NormalizedTime(), c.normalizedAfterQuarterSecond, 1e-3f) << "speed " << c.speed;
        EXPECT_NEAR(BodyHeight(), c.height, 1e-3f) << "speed " << c.speed;
    }
}

TEST_F(AnimatorOnRunner, DisablingPausesAndEnablingResumes) {
    world.RunFrames(6);
    const float before = animator->NormalizedTime();
    animator->SetEnabled(false);
    // Without the pause these 30 frames would add 0.5 to the normalized time. The 6 frames after
    // enabling add 0.1, which shows that playback goes on from where it stood.
    world.RunFrames(30);
    EXPECT_EQ(animator->NormalizedTime(), before);
    animator->SetEnabled(true);
    world.RunFrames(6);
    EXPECT_NEAR(animator->NormalizedTime(), before + 0.1f, 1e-3f);
}

// A model that only the picture needs is not posed while nothing is drawn (the null device), but its playback goes
// on, so the first drawn frame shows the pose of its moment; an animator not marked so poses whatever.
TEST_F(AnimatorOnRunner, PoseOnlyWhenDrawnWaitsForADrawnFrame) {
    SceneRenderer& renderer = SceneRenderer::Of(world);
    world.RunFor(0.25f);
    EXPECT_NEAR(BodyHeight(), 0.5f, 0.05f) << "not marked: posed with nothing drawn";

    animator->SetPoseOnlyWhenDrawn(true);
    // The clip keeps the height within 0..1, so -1 can't come from a pose, and any write to the
    // body would show.
    body->SetLocalPosition({0.f, -1.f, 0.f});
    animator->Play("Run");
    world.RunFor(0.25f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 0.02f);
    EXPECT_EQ(BodyHeight(), -1.f) << "marked: Play and the frames left the pose alone";

    // With a recording device the frame counts as drawn. The clock is then a little past 0.25 s,
    // still on the way up to height 1 at 0.5 s, so the height is twice the normalized time.
    renderer.SetDevice(RenderDevice::CreateRecording());
    world.RunFrames(1);
    EXPECT_NEAR(BodyHeight(), 2.f * animator->NormalizedTime(), 1e-3f) << "the first drawn frame poses";
}

TEST_F(AnimatorOnRunner, TriggersMoveToTheirStateFromItsStart) {
    // Starting part of the way into "Run" makes a clock carried over into "Stamp" visible, as it
    // would not read 0.
    world.RunFor(0.3f);
    animator->SetTrigger("Stamp");
    EXPECT_TRUE(animator->IsPlaying("Run")) << "triggers are taken in the next frame tick";
    // The frame that takes the transition does not advance the new state, so the time is exactly 0
    // and the scale is that of the first key.
    world.Step();
    EXPECT_TRUE(animator->IsPlaying("Stamp"));
    EXPECT_EQ(animator->NormalizedTime(), 0.f);
    EXPECT_EQ(body->LocalScale(), Vec3(1.f));
    EXPECT_FALSE(animator->IsTriggerSet("Stamp")) << "taking a transition uses the trigger up";

    // "Fall" leaves only from "Run": it waits while "Stamp" plays, then "Stamp" goes on to "Idle".
    animator->SetTrigger("Fall");
    // 0.3 s outlasts the 0.2 s of "Stamp", so its "next" has been followed. "Idle" has no clip,
    // and the scale stays at the last key, 2.
    world.RunFor(0.3f);
    EXPECT_TRUE(animator->IsPlaying("Idle"));
    EXPECT_EQ(body->LocalScale(), Vec3(2.f)) << "a state without a clip keeps the pose it found";
    EXPECT_TRUE(animator->IsTriggerSet("Fall"));
    // The waiting trigger would be taken in the first frame of "Run", so it has to be reset before
    // Play.
    animator->ResetTrigger("Fall");
    animator->Play("Run");
    world.Step();
    EXPECT_TRUE(animator->IsPlaying("Run")) << "a reset trigger is not taken";

    animator->SetTrigger("Fall");
    world.Step();
    EXPECT_TRUE(animator->IsPlaying("Death"));
}

TEST_F(AnimatorOnRunner, UnknownStateOrTriggerWarnsOnceAndChangesNothing) {
    // Running on to 0.25 s first means that an unwanted restart would change the time compared
    // below.
    world.RunFor(0.25f);
    const float time = animator->NormalizedTime();
    LogCapture log;
    animator->Play("Victory");
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Animator on 'Runner': no state named 'Victory'"));
    animator->SetTrigger("Jump");
    // The capture counts from its creation, so 2 is one warning for each of the two calls.
    EXPECT_EQ(log.Count(LogLevel::WARNING), 2);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "no transition uses the trigger 'Jump'"));
    EXPECT_TRUE(animator->IsPlaying("Run"));
    EXPECT_EQ(animator->NormalizedTime(), time);
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
}

TEST(Animator, MissingPartIsSkippedWithOneWarning) {
    World world;
    SceneObject* root = world.CreateObject("Gauge");
    SceneObject* bar = world.CreateObject("Bar", root);
    LogCapture log;
    world.BeginLoadBatch();
    auto* animator = root->AddBehaviour<Animator>();
    ASSERT_EQ(animator->SetField("states", Json::parse(R"([{"name": "GaugeAnimation", "clip": {"tracks": [
        {"path": "Needle", "position": [[0, [0, 0, 0]], [1, [1, 0, 0]]]},
        {"path": "Bar", "scale": [[0, [1, 1, 1]], [1, [0, 1, 1]]]}]}}])")),
              "");
    world.EndLoadBatch();
    world.RunFor(0.5f);
    // Playing the state again must not repeat the warning about "Needle". It also starts the clip
    // at 0, so half a second later the bar is halfway from scale 1 to 0.
    animator->Play("GaugeAnimation");
    world.RunFor(0.5f);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "'Needle', which is not below it"));
    EXPECT_NEAR(bar->LocalScale().x, 0.5f, 0.02f) << "the clip's length defaults to its last key (1 s)";
}

// Each error names its place from the outside in: the item, the clip, the track, then the key,
// counted from 0. For keys at 1 and 0.5 it is the second, key 1, that is out of order.
TEST(Animator, BadStateDataIsRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"([{"clip": null}])", "item 0: a state needs a name"},
        {R"([{"name": "A", "clip": {"lenght": 1}}])", "item 0: clip: unknown key 'lenght'"},
        {R"([{"name": "A", "clip": {"tracks": [{"position": [[1, [0, 0, 0]], [0.5, [0, 0, 0]]]}]}}])",
         "item 0: clip: tracks[0].position: key 1: keys must be in time order"},
        {R"([{"name": "A", "clip": {"tracks": [{"rotation": [[0, [0, 0]]]}]}}])",
         "item 0: clip: tracks[0].rotation: key 0: expected [time, [x, y, z]]"},
        {R"([{"name": "A", "clip": "RunClip"}])", "item 0: clip: expected a clip object, or a clip file"},
        {R"([{"name": "A", "clip": {"asset": "animations/Run.json"}}])",
         "item 0: clip: asset references can only be set from content files"},
    };
    for (const Case& c : cases) {
        // The field is set on an Animator that belongs to no object, so parsing must not need one.
        Animator animator;
        const std::string error = animator.SetField("states", Json::parse(c.json));
        // Finding the text at position 0 is a prefix test, so a message may go on after the
        // expected part.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.json << "\n  gave: " << error;
    }
}

TEST(Animator, LoadsFromASceneWithClipFilesAndSurvivesACopy) {
    const TestSupport::TempFolder content;
    content.Write("build.json", R"({"scenes": ["Shop"]})");
    // The track has no "path", so it turns the Animator's own object. Clip files may also hold
    // comments, as this one does.
    content.Write("animations/Spin.json", R"({ // a quarter turn each half second
        "length": 1, "loop": true,
        "tracks": [{"rotation": [[0, [0, 0, 0]], [0.5, [0, 90, 0]], [1, [0, 180, 0]]]}]})");
    content.Write("scenes/Shop.json", R"({"objects": [{"name": "Coin", "behaviours": [{"class": "Animator",
        "fields": {"defaultState": "Spin", "states": [
            {"name": "Spin", "clip": {"asset": "animations/Spin.json"}},
            {"name": "Pop", "clip": {"length": 0.5, "tracks": [{"scale": [[0, [1, 1, 1]], [0.5, [2, 2, 2]]]}]}}]}}]}]})");
    content.Write("scenes/Broken.json", R"({"objects": [{"name": "Coin", "behaviours": [{"class": "Animator",
        "fields": {"states": [{"name": "Spin", "clip": {"asset": "animations/Spun.json"}}]}}]}]})");
    WorldDesc desc;
    desc.contentRoot = content.Path();
    World world(desc);
    LogCapture log;
    SceneLoader& loader = world.GetModule<SceneLoader>();
    // The broken scene goes first, which shows that a failed load leaves the loader able to load
    // the next scene.
    EXPECT_FALSE(loader.LoadScene("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "field 'states': item 0: clip: no asset 'animations/Spun.json'"))
        << (log.Messages().empty() ? "" : log.Messages().back().text);
    ASSERT_TRUE(loader.LoadScene("Shop"));
    world.Step();
    SceneObject* coin = world.FindByName("Coin");
    ASSERT_NE(coin, nullptr);
    // The coin turns 3 degrees in a frame of 1/60 s, so the tolerance of 1 leaves no room for the
    // Step above to have advanced the clip.
    world.RunFor(0.5f);
    EXPECT_NEAR(YawDegrees(coin->LocalRotation()), 90.f, 1.f);

    // A live copy takes every field through the reflection getters: the clip file and the inline clip survive.
    SceneObject* copy = Instantiate(world, coin, Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->Get<Animator>();
    // The getter gives back the reference to the clip file and not the keys read from it.
    EXPECT_EQ(copied->GetField("states")[0]["clip"], Json({{"asset", "animations/Spin.json"}}));
    // Half of "Pop" lies midway between scales 1 and 2, and Play poses the copy without a frame.
    copied->Play("Pop", 0.5f);
    EXPECT_EQ(copy->LocalScale(), Vec3(1.5f));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1) << "only the broken scene";
}

} // namespace
