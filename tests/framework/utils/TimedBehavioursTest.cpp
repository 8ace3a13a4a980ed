/*
 * Steps a headless world a fixed number of frames and checks what four time-driven behaviours have
 * done by then: destroying their object, turning it, pulsing its scale, or switching on an
 * animator late. A frame lasts 1/60 s, so the frame counts are picked to land just before or just
 * after a deadline. Fields that matter at start-up are set in the lambda given to Add or Load;
 * actions under test are called on the live behaviour afterwards. Pulse bundles a world with a
 * tweener and counts the peaks its scale reaches.
 */
#include "framework/utils/AnimationDelayer.h"
#include "framework/utils/AutoRotate.h"
#include "framework/utils/DelayedDestroy.h"
#include "framework/utils/PingPongScaleTweener.h"

#include "engine/anim/Animator.h"

#include "framework/support/FrameworkFixture.h"

#include <cmath>

using namespace BaseTemplate::Utils;
using Engine::LogLevel;
using FrameworkTest::Headless;
using FrameworkTest::Messages;

namespace {

void Steps(Headless& h, int frames) {
    for (int i = 0; i < frames; ++i)
        h.world->Step();
}

// -- DelayedDestroy ------------------------------------------------------------------------------------------------

TEST(DelayedDestroy, GoesOneFrameAfterTheCountReachesTheDelay) {
    // Headless frames are 1/60 s: a delay of 0.05 s is reached by the third addition, and the object goes at the
    // fourth frame tick, at the end of that frame.
    Headless h;
    auto* d = h.Add<DelayedDestroy>("Effect", [](DelayedDestroy& b) { b.SetField("m_DestroyDelay", 0.05); });
    // The object is watched through a handle, because the raw pointer d would dangle once the
    // object is destroyed; the handle simply turns false.
    Engine::Ref<Engine::SceneObject> effect = d->Object().Handle();
    // Three frames add up to 3/60 = 0.05 s, which reaches the delay but does not yet remove the
    // object.
    Steps(h, 3);
    EXPECT_TRUE(effect);
    Steps(h, 1);
    EXPECT_FALSE(effect);
}

TEST(DelayedDestroy, StartsAsTheDesignerSaysAndSetTimersNeverStartsIt) {
    struct Case {
        bool autoInit;
        // Runs on the live behaviour after Add has returned, so an Init here comes on top of
        // whatever the automatic start did.
        std::function<void(DelayedDestroy&)> then;
        bool destroyedAfterFourSeconds;
        const char* shows;
    };
    const Case cases[] = {
        {true, {}, true, "the default 3 s from the creation hook"},
        {false, {}, false, "waits for Init"},
        {false, [](DelayedDestroy& d) { d.SetTimers(1.f); }, false, "SetTimers does not start it"},
        {false, [](DelayedDestroy& d) { d.Init(); }, true, "Init starts it without the automatic start"},
        {true, [](DelayedDestroy& d) { d.Init(10.f); }, false, "Init(10) restarts it with 10 s"},
    };
    for (const Case& c : cases) {
        Headless h;
        auto* d = h.Add<DelayedDestroy>("Effect", [&](DelayedDestroy& b) { b.SetField("m_IsAutoInit", c.autoInit); });
        // Rows without an action hold an empty function, and calling that would throw.
        if (c.then) c.then(*d);
        Engine::Ref<Engine::SceneObject> effect = d->Object().Handle();
        // 170 frames are 2.83 s, just short of the 3 s default; the 70 that follow make 240
        // frames, or 4 s. A restart with 10 s is therefore still counting at the second check.
        Steps(h, 170);
        EXPECT_TRUE(effect) << c.shows << ": still there before 3 s";
        Steps(h, 70);
        EXPECT_EQ(!effect, c.destroyedAfterFourSeconds) << c.shows;
    }
}

// -- AutoRotate ----------------------------------------------------------------------------------------------------

TEST(AutoRotate, TurnsAboutItsOwnAxesOrAroundTheCenter) {
    Headless h;
    Engine::SceneObject* center = h.world->CreateObject("Center");
    // No center is set here, so each component of rotation times speed is a turn rate: 90 degrees
    // per second gives 90 degrees after 60 frames.
    auto* own = h.Add<AutoRotate>("Own", [](AutoRotate& r) {
        r.rotation = {0.f, 90.f, 0.f};
        r.speed = {1.f, 1.f, 1.f};
    });
    auto* around = h.Add<AutoRotate>("Around", [&](AutoRotate& r) {
        r.rotation = {0.f, 90.f, 0.f};
        r.speed = {1.f, 1.f, 1.f};
        r.center = center->Handle();
    });
    // The position is set before the first step, so the orbit starts on +X with a radius of 10.
    around->Object().SetPosition({10.f, 0.f, 0.f});
    // The rotation is left at its default, the zero axis of this case. Normalising a zero vector
    // would divide by zero and spread NaN into position and rotation.
    auto* zero = h.Add<AutoRotate>("Zero axis", [&](AutoRotate& r) {
        r.speed = {1.f, 1.f, 1.f};
        r.center = center->Handle();
    });
    zero->Object().SetPosition({1.f, 0.f, 0.f});
    Steps(h, 60);

    EXPECT_NEAR(own->Object().Euler().y, 90.f, 0.05f) << "90 degrees per second about its vertical axis";
    const Engine::Vec3 p = around->Object().Position();
    // Positive yaw carries +X towards -Z, hence the negated z. After one second the object is near
    // (9.995, 0, -0.302), which reads as 1.73 degrees.
    EXPECT_NEAR(glm::degrees(std::atan2(-p.z, p.x)), std::sqrt(3.f), 0.01f)
        << "|speed| = 1.73 degrees per second around the center, positive yaw turning +Z towards +X";
    // The distance must stay at 10: an orbit that drifted in or out could still show the right
    // angle.
    EXPECT_NEAR(glm::length(p), 10.f, 1e-3f);
    const Engine::Vec3 still = zero->Object().Position();
    EXPECT_FALSE(std::isnan(still.x) || std::isnan(zero->Object().Rotation().w)) << "a zero axis gives no NaN";
    EXPECT_EQ(still, Engine::Vec3(1.f, 0.f, 0.f));
}

// -- PingPongScaleTweener --------------------------------------------------------------------------------------

/// Counts the peaks (the scale reaching `_to`) over `frames` frames.
struct Pulse {
    // The fields go in through the Add lambda so that _playOnCreate is known when the tweener is
    // created. A duration of 0.25 s is one way, so growing and shrinking takes about 0.5 s.
    explicit Pulse(bool playOnCreate = false) {
        tweener = h.Add<PingPongScaleTweener>("Pick-up", [&](PingPongScaleTweener& t) {
            t.SetField("_playOnCreate", playOnCreate);
            t.SetField("_from", Engine::Json::array({1, 1, 1}));
            t.SetField("_to", Engine::Json::array({2, 2, 2}));
            t.SetDuration(0.25f);
        });
        tweener->Object().SetLocalScale(Engine::Vec3(1.f));
    }
    // Counts with two thresholds: a peak counts once above 1.999, and the next one only after the
    // scale has dropped below 1.5. Without the gap, several frames near the top would count as
    // several peaks. The armed state is local, so each call starts afresh.
    int Peaks(int frames) {
        int peaks = 0;
        bool counted = false;
        for (int i = 0; i < frames; ++i) {
            h.world->Step();
            const float x = tweener->Object().LocalScale().x;
            if (!counted && x > 1.999f) {
                ++peaks;
                counted = true;
            }
            if (x < 1.5f) counted = false;
        }
        return peaks;
    }
    Headless h;
    PingPongScaleTweener* tweener = nullptr;
};

TEST(PingPongScaleTweener, PlaysThePeaksItIsAskedFor) {
    struct Case {
        int repeat;
        int peaks;
        const char* shows;
    };
    // The peaks value in the -1 row is not read; the loop below checks that row against a minimum
    // instead.
    const Case cases[] = {{2, 2, "two peaks, then rest"},
                          {0, 0, "0 does nothing"},
                          {1, 1, "one peak"},
                          {-1, 0, "-1 pulses for as long as it runs"},
                          {-3, 0, "below -1 does nothing"}};
    for (const Case& c : cases) {
        Pulse p;
        p.tweener->StartTween(c.repeat);
        const int peaks = p.Peaks(180);
        // Forever: a peak every half second or so (each tween starts the frame after the one before it ends).
        if (c.repeat == -1) {
            // 180 frames are 3 s, room for about six pulses of half a second; five leaves slack
            // for the frames lost between tweens.
            EXPECT_GE(peaks, 5) << c.shows;
        } else {
            EXPECT_EQ(peaks, c.peaks) << c.shows;
            EXPECT_FLOAT_EQ(p.tweener->Object().LocalScale().x, 1.f) << c.shows << ": rests at _from";
        }
    }
    Pulse forever(true);
    EXPECT_GE(forever.Peaks(180), 5) << "play on create pulses forever";
}

TEST(PingPongScaleTweener, StopShrinksBackOrRestsAtOnce) {
    for (const bool instant : {false, true}) {
        Pulse p;
        p.tweener->StartTween(-1);
        // Ten frames are 0.17 s of the 0.25 s growth, so the stop arrives before the first peak
        // and a later count of zero is meaningful.
        Steps(p.h, 10);
        p.tweener->Stop(instant);
        // An instant stop is checked before any further frame runs; the other kind gets the 120
        // frames below to shrink back.
        if (instant) {
            EXPECT_FLOAT_EQ(p.tweener->Object().LocalScale().x, 1.f);
        }
        EXPECT_EQ(p.Peaks(120), 0) << "no ping after a stop";
        EXPECT_FLOAT_EQ(p.tweener->Object().LocalScale().x, 1.f);
        EXPECT_FALSE(p.tweener->IsStarted());
    }
}

// -- AnimationDelayer ------------------------------------------------------------------------------------------

TEST(AnimationDelayer, StartsTheAnimationLateAndLeavesTheLevelsGeneratorAlone) {
    Headless h;
    h.world->GetRandom().Seed(42);
    // A separate generator with the same seed gives the first number the world's generator should
    // still have to offer. If the delayer drew from the shared one, the comparison at the end
    // would see a later number.
    const uint32_t expected = Engine::Random(42).NextU32();
    Engine::SceneObject* parent = h.world->CreateObject("Row");
    Engine::Animator* animator = nullptr;
    AnimationDelayer* delayer = nullptr;
    h.Load([&](Engine::World& w) {
        Engine::SceneObject* piece = w.CreateObject("Piece", parent);
        animator = piece->AddBehaviour<Engine::Animator>();
        // The animator starts disabled, so finding it enabled later can be put down to the
        // delayer.
        animator->SetEnabled(false);
        delayer = piece->AddBehaviour<AnimationDelayer>();
        delayer->Delay = 0.5f;
    });
    // 25 frames are 0.42 s, before the 0.5 s delay; ten more make 0.58 s, after it.
    Steps(h, 25);
    EXPECT_FALSE(animator->Enabled());
    Steps(h, 10);
    EXPECT_TRUE(animator->Enabled());
    EXPECT_EQ(h.world->GetRandom().NextU32(), expected) << "the shared generator's sequence is untouched";

    // The capture begins only now, and the whole list of warnings is compared, so a repeated
    // warning would fail the test too.
    Engine::LogCapture log;
    auto* orphan = h.Add<AnimationDelayer>("Orphan");
    EXPECT_EQ(orphan->ParentSiblingIndex(), 0);
    EXPECT_EQ(Messages(log, LogLevel::WARNING),
              (std::vector<std::string>{"AnimationDelayer on 'Orphan' has no parent; it counts as the first of its "
                                        "siblings"}));
}

} // namespace
