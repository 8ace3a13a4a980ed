#include "engine/anim/TweenSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// Frames of 1/8 s: every time below is a whole number of frames and adds up exactly.
class TweenTest : public ::testing::Test {
protected:
    World world{WorldDesc{.fixedFrameTime = 0.125f}};
    TweenSystem& tweens = world.GetModule<TweenSystem>();
    SceneObject* box = world.CreateObject("Box");
    int completions = 0;

    /// Runs frames until `seconds` of game time have passed since the world started.
    void RunTo(double seconds) { world.RunFor(static_cast<float>(seconds - world.GetTime().time)); }
    float X() const { return box->LocalPosition().x; }
    /// x from 0 to 4 over 1 s, linear, counting completions.
    Tween MoveX() {
        return tweens.MoveLocal(box, {4.f, 0.f, 0.f}, 1.f).SetEase(Ease::LINEAR).OnComplete([this] { ++completions; });
    }
};

// Runs a piece of test code in its first-frame hook, that is, inside a frame.
class FirstFrame : public Behaviour {
    ENGINE_CLASS(FirstFrame, Behaviour)
public:
    std::function<void()> action;
    void OnFirstFrame() override { action(); }
};

TEST_F(TweenTest, TweenMadeDuringAFrameCountsFromThatFramesTime) {
    double madeAt = -1.0, endedAt = -1.0;
    box->AddBehaviour<FirstFrame>()->action = [&] {
        madeAt = world.GetTime().time;
        tweens.MoveLocal(box, Vec3(1.f), 0.5f).OnComplete([&] { endedAt = world.GetTime().time; });
    };
    world.RunFor(1.f);
    EXPECT_EQ(madeAt, 0.125);
    EXPECT_EQ(endedAt, 0.625) << "half a second on the World's clock after it was made, as a routine would wait";
}

TEST_F(TweenTest, DefaultEaseIsOutQuadratic) {
    EXPECT_EQ(tweens.DefaultEase(), Ease::OUT_QUAD);
    tweens.MoveLocal(box, {4.f, 0.f, 0.f}, 1.f);
    RunTo(0.5);
    EXPECT_FLOAT_EQ(X(), 3.f) << "out-quadratic is 3/4 of the way at half time";
    RunTo(1.0);
    EXPECT_FLOAT_EQ(X(), 4.f);
}

struct StopCase {
    const char* name;
    float delay;
    bool complete; // else kill
    float xAfter;
    int completions;
};

TEST_F(TweenTest, CompletedJumpsToTheEndKilledStaysWhereItStopped) {
    const StopCase cases[] = {
        {"complete half way", 0.f, true, 4.f, 1},
        {"kill half way", 0.f, false, 2.f, 0},
        {"complete while waiting for its delay", 2.f, true, 4.f, 1},
        {"kill while waiting for its delay", 2.f, false, 0.f, 0},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetLocalPosition(Vec3(0.f));
        completions = 0;
        const TweenHandle h = MoveX().SetDelay(c.delay);
        world.RunFor(0.5f);
        EXPECT_TRUE(tweens.IsActive(h));
        EXPECT_TRUE(c.complete ? tweens.Complete(h) : tweens.Kill(h));
        EXPECT_FLOAT_EQ(X(), c.xAfter);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(tweens.IsActive(h));
        // Doing either again does nothing, and the tween no longer moves anything.
        EXPECT_FALSE(tweens.Complete(h));
        EXPECT_FALSE(tweens.Kill(h));
        world.RunFor(3.f);
        EXPECT_FLOAT_EQ(X(), c.xAfter);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, FinishedTweenRanItsActionOnceAndIgnoresCompleteAndKill) {
    const TweenHandle h = MoveX();
    RunTo(1.0);
    EXPECT_FLOAT_EQ(X(), 4.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsActive(h));
    EXPECT_FALSE(tweens.Complete(h));
    EXPECT_FALSE(tweens.Kill(h));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    MoveX().SetDelay(0.5f);
    RunTo(0.25);
    EXPECT_EQ(X(), 0.f);
    box->SetLocalPosition({1.f, 0.f, 0.f}); // moved by something else during the delay
    RunTo(0.5);
    EXPECT_FLOAT_EQ(X(), 1.f);
    RunTo(1.0);
    EXPECT_FLOAT_EQ(X(), 2.5f) << "half way from 1 to 4";
    RunTo(1.5);
    EXPECT_FLOAT_EQ(X(), 4.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct LoopCase {
        LoopMode mode;
        std::vector<std::pair<double, float>> xAt; // time → x
    };
    // Three loops of 0 → 4 over 0.5 s; the delay counts once, before the first loop.
    const LoopCase cases[] = {
        {LoopMode::YOYO, {{0.5, 0.f}, {0.75, 2.f}, {1.0, 4.f}, {1.25, 2.f}, {1.5, 0.f}, {1.75, 2.f}, {2.0, 4.f}}},
        {LoopMode::RESTART, {{0.75, 2.f}, {1.125, 1.f}, {1.25, 2.f}, {1.625, 1.f}, {2.0, 4.f}}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.mode == LoopMode::YOYO ? "yoyo" : "restart");
        World w{WorldDesc{.fixedFrameTime = 0.125f}};
        SceneObject* o = w.CreateObject("Pulse");
        int done = 0;
        w.GetModule<TweenSystem>()
            .MoveLocal(o, {4.f, 0.f, 0.f}, 0.5f)
            .SetEase(Ease::LINEAR)
            .SetDelay(0.5f)
            .SetLoops(3, c.mode)
            .OnComplete([&] { ++done; });
        for (const auto& [time, x] : c.xAt) {
            w.RunFor(static_cast<float>(time - w.GetTime().time));
            EXPECT_FLOAT_EQ(o->LocalPosition().x, x) << "at " << time;
            EXPECT_EQ(done, time < 2.0 ? 0 : 1) << "at " << time;
        }
        w.RunFor(1.f);
        EXPECT_EQ(done, 1);
        EXPECT_FLOAT_EQ(o->LocalPosition().x, 4.f);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedAtTheEndOfTheLoopInPlay) {
    const TweenHandle h = MoveX().SetLoops(-1, LoopMode::YOYO);
    RunTo(11.5); // twelfth loop, on its way back
    EXPECT_FLOAT_EQ(X(), 2.f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tweens.Complete(h));
    EXPECT_FLOAT_EQ(X(), 0.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
    const TweenHandle h = MoveX();
    RunTo(0.5);
    world.Destroy(box);
    RunTo(0.625); // the object goes at the end of this frame
    EXPECT_FALSE(tweens.IsActive(h));
    RunTo(2.0);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tweens.Complete(h));
    EXPECT_FALSE(tweens.Kill(h));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, TransformProperties) {
    SceneObject* a = world.CreateObject("A");
    a->SetLocalPosition({1.f, 0.f, 0.f});
    a->SetLocalScale(Vec3(2.f));
    tweens.MoveLocal(a, {0.f, 2.f, 0.f}, 0.5f).SetRelative();
    tweens.ScaleLocal(a, 0.5f, 0.5f);
    SceneObject* b = world.CreateObject("B");
    b->SetLocalScale({1.f, 2.f, 3.f});
    tweens.ScaleLocal(b, {3.f, 2.f, 1.f}, 0.5f);
    tweens.RotateLocal(b, EulerToQuat({0.f, 90.f, 0.f}), 0.5f).SetEase(Ease::LINEAR);
    RunTo(0.25);
    EXPECT_NEAR(glm::degrees(glm::angle(b->LocalRotation())), 45.f, 1e-3f);
    RunTo(0.5);
    EXPECT_EQ(a->LocalPosition(), Vec3(1.f, 2.f, 0.f));
    EXPECT_EQ(a->LocalScale(), Vec3(0.5f));
    EXPECT_EQ(b->LocalScale(), Vec3(3.f, 2.f, 1.f));
    EXPECT_NEAR(std::abs(glm::dot(b->LocalRotation(), EulerToQuat({0.f, 90.f, 0.f}))), 1.f, 1e-6f);
}

TEST_F(TweenTest, EulerRotationTurnsTheShortWayOnEachAxis) {
    // The emoji wiggle: from z = −10 (read back as 350) to z = 7 passes through 0, not round through 180.
    box->SetLocalEuler({0.f, 0.f, -10.f});
    tweens.RotateLocal(box, {0.f, 0.f, 7.f}, 1.f).SetEase(Ease::LINEAR);
    float largestTurn = 0.f;
    for (int frame = 0; frame < 8; ++frame) {
        world.Step();
        largestTurn = std::max(largestTurn, glm::degrees(glm::angle(box->LocalRotation())));
    }
    EXPECT_LE(largestTurn, 10.f + 1e-3f);
    EXPECT_NEAR(std::abs(glm::dot(box->LocalRotation(), EulerToQuat({0.f, 0.f, 7.f}))), 1.f, 1e-6f);
    // Relative turns are taken as written: 360 is a full turn.
    tweens.RotateLocal(box, {0.f, 360.f, 0.f}, 1.f).SetRelative().SetEase(Ease::LINEAR);
    RunTo(world.GetTime().time + 0.5);
    EXPECT_NEAR(glm::degrees(glm::angle(box->LocalRotation() * glm::inverse(EulerToQuat({0.f, 0.f, 7.f})))), 180.f,
                1e-2f);
}

// A stand-in for a screen element: an opacity and an anchored position, reached through accessors.
class Fader : public Behaviour {
    ENGINE_CLASS(Fader, Behaviour)
public:
    float alpha = 0.f;
    Vec2 anchored{0.f};
};

TEST_F(TweenTest, AnyValueThroughGetterAndSetterStopsWithItsOwner) {
    auto* fader = box->AddBehaviour<Fader>();
    const Ref<Fader> owner = fader->Handle<Fader>();
    int writes = 0; // counted out here: the fader itself is gone by the end
    tweens
        .To(
            owner, [fader] { return fader->alpha; },
            [fader, &writes](float a) {
                fader->alpha = a;
                ++writes;
            },
            1.f, 1.f)
        .SetEase(Ease::LINEAR);
    tweens
        .To(
            owner, [fader] { return fader->anchored; }, [fader](Vec2 p) { fader->anchored = p; }, Vec2(100.f, -50.f),
            0.5f)
        .SetEase(Ease::LINEAR);
    RunTo(0.25);
    EXPECT_FLOAT_EQ(fader->alpha, 0.25f);
    EXPECT_EQ(fader->anchored, Vec2(50.f, -25.f));
    world.Destroy(fader);
    RunTo(0.375); // the behaviour goes at the end of this frame; the tweens stop before touching it again
    EXPECT_EQ(writes, 2);
    RunTo(2.0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllAndKillTweensOfStopOnlyTheirTarget) {
    SceneObject* other = world.CreateObject("Other");
    auto* fader = other->AddBehaviour<Fader>();
    tweens.MoveLocal(box, {4.f, 0.f, 0.f}, 1.f);
    tweens.ScaleLocal(box, 2.f, 1.f);
    tweens.MoveLocal(other, {4.f, 0.f, 0.f}, 1.f);
    tweens.To(
        fader->Handle<Fader>(), [fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, 1.f, 1.f);
    RunTo(0.5);
    EXPECT_EQ(tweens.KillAll(box), 2);
    // Reached through its base class, the owner is still recognised.
    EXPECT_EQ(tweens.KillTweensOf(fader->Handle<Behaviour>()), 1);
    EXPECT_EQ(tweens.KillAll(box), 0);
    RunTo(1.0);
    EXPECT_LT(X(), 4.f);
    EXPECT_LT(fader->alpha, 1.f);
    EXPECT_EQ(other->LocalPosition().x, 4.f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    SceneObject* menu = world.CreateObject("Menu");
    tweens.MoveLocal(box, {4.f, 0.f, 0.f}, 1.f);
    tweens.MoveLocal(menu, {4.f, 0.f, 0.f}, 1.f).SetUnscaled();
    world.GetTime().timeScale = 0.f;
    world.RunFrames(8);
    EXPECT_EQ(X(), 0.f);
    EXPECT_EQ(menu->LocalPosition().x, 4.f);
}

TEST_F(TweenTest, DesignerCurveAsEase) {
    // A curve that goes out and comes back: the tween ends where it started, as the designer drew it.
    const AnimationCurve thereAndBack({{0.f, 0.f, 4.f, 4.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, -4.f, -4.f}});
    MoveX().SetEase(thereAndBack);
    RunTo(0.5);
    EXPECT_FLOAT_EQ(X(), 4.f);
    RunTo(1.0);
    EXPECT_FLOAT_EQ(X(), 0.f);
    EXPECT_EQ(completions, 1);
    // A curve drawn over 0..2 is stretched over the tween's duration.
    box->SetLocalPosition(Vec3(0.f));
    MoveX().SetEase(AnimationCurve::EaseInOut(0.f, 0.f, 2.f, 1.f));
    RunTo(1.25);
    EXPECT_FLOAT_EQ(X(), 4.f * 0.15625f);
}

TEST_F(TweenTest, TweenMadeByACompletionActionStartsNextFrame) {
    // A platform going out and back for ever, each move starting from where the last one ended. Every completion
    // adds a tween while the system runs through its list.
    std::function<void()> out, back;
    out = [&] { tweens.MoveLocal(box, {2.f, 0.f, 0.f}, 0.5f).SetEase(Ease::LINEAR).OnComplete(back); };
    back = [&] { tweens.MoveLocal(box, {0.f, 0.f, 0.f}, 0.5f).SetEase(Ease::LINEAR).OnComplete(out); };
    for (int i = 0; i < 20; ++i)
        tweens.MoveLocal(world.CreateObject("Filler"), Vec3(1.f), 100.f);
    out();
    RunTo(0.5);
    EXPECT_FLOAT_EQ(X(), 2.f);
    RunTo(0.625); // the way back was made in the last frame and has moved for one frame only
    EXPECT_FLOAT_EQ(X(), 1.5f);
    RunTo(5.0);
    EXPECT_EQ(tweens.ActiveCount(), 21);
}

TEST_F(TweenTest, BadArgumentsAreLoggedAndLeaveAnEmptyTween) {
    LogCapture log;
    Tween none = tweens.MoveLocal(nullptr, Vec3(1.f), 1.f).SetDelay(1.f).OnComplete([this] { ++completions; });
    EXPECT_FALSE(none.Handle().IsSet());
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "TweenSystem: MoveLocal was given no target object; no tween was made"));
    EXPECT_FALSE(tweens.Complete(none));

    tweens.ScaleLocal(box, 2.f, -1.f).OnComplete([this] { ++completions; });
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "TweenSystem: ScaleLocal was given a duration of -1 s; it plays at once"));
    world.Step();
    EXPECT_EQ(box->LocalScale(), Vec3(2.f));
    EXPECT_EQ(completions, 1);

    Tween started = MoveX();
    world.Step();
    started.SetDelay(1.f);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "TweenSystem: SetDelay must come before the tween starts"));
}

} // namespace
