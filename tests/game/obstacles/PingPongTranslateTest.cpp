// A platform that waits at its start, moves out to its target and back, for ever, with the default ease.

#include "game/obstacles/PingPongTranslate.h"

#include "framework/support/FrameworkFixture.h"

#include "engine/anim/TweenSystem.h"

namespace {

/// Frames of 1/64 s, which adds up without rounding: frame n ends at n / 64 s.
Engine::WorldDesc SixtyFourthFrames() {
    Engine::WorldDesc d;
    d.fixedFrameTime = 1.f / 64.f;
    return d;
}

TEST(PingPongTranslate, WaitsThenMovesOutAndBackForEver) {
    FrameworkTest::Headless h(SixtyFourthFrames());
    PingPongTranslate* platform = h.Add<PingPongTranslate>("Platform", [](PingPongTranslate& p) {
        p.Object().SetLocalPosition({1, 0, 2});
        EXPECT_EQ(p.SetField("targetLocalPosition", Engine::Json::array({5, 0, 2})), "");
        EXPECT_EQ(p.SetField("firstMovementDuration", 1.0), "");
        EXPECT_EQ(p.SetField("secondMovementDuration", 0.5), "");
    });
    Engine::SceneObject& o = platform->Object();

    // The first frame starts a wait of 32 frames (0.5 s); out over 64 frames from frame 33; back over 32 from frame
    // 97; out again at once from frame 129; ... Out-quadratic: halfway through a leg is three quarters of the way.
    struct Sample {
        int frame;
        float x;
        const char* what;
    };
    const Sample samples[] = {
        {1, 1.f, "remembers where it starts"},
        {32, 1.f, "waits secondMovementDuration first"},
        {65, 4.f, "halfway out over firstMovementDuration"},
        {97, 5.f, "at the target"},
        {113, 2.f, "halfway back over secondMovementDuration"},
        {129, 1.f, "back at the start"},
        {161, 4.f, "halfway out again, without a second wait"},
        {193, 5.f, "at the target again"},
    };
    int frame = 0;
    for (const Sample& s : samples) {
        h.world->RunFrames(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(o.LocalPosition().x, s.x, 1e-3f) << s.what << " (frame " << frame << ")";
        EXPECT_FLOAT_EQ(o.LocalPosition().z, 2.f) << s.what;
    }
    EXPECT_EQ(platform->initialLocalPosition, Engine::Vec3(1, 0, 2));
    EXPECT_EQ(platform->GetField("initialLocalPosition"), Engine::Json::array({1.f, 0.f, 2.f}));
}

TEST(PingPongTranslate, StopsWhenTheBehaviourGoes) {
    FrameworkTest::Headless h(SixtyFourthFrames());
    PingPongTranslate* platform = h.Add<PingPongTranslate>("Platform", [](PingPongTranslate& p) {
        p.targetLocalPosition = {0, 3, 0};
        p.firstMovementDuration = 0.2f;
        p.secondMovementDuration = 0.2f;
    });
    Engine::SceneObject& o = platform->Object();
    h.world->RunFrames(20); // out from frame 14 to 27
    const float y = o.LocalPosition().y;
    EXPECT_GT(y, 0.f);
    h.world->Destroy(platform);
    h.world->RunFrames(60);
    EXPECT_FLOAT_EQ(o.LocalPosition().y, y) << "its object stays where it was";
    EXPECT_EQ(h.world->GetModule<Engine::TweenSystem>().ActiveCount(), 0);
}

} // namespace
