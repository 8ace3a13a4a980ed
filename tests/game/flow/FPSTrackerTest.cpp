// The developer's frame-rate read-out: a smoothed real frame time, shown as whole frames per second.

#include "game/flow/FPSTracker.h"

#include "game/flow/FlowWorld.h"

using FlowTest::FlowGame;
using FlowTest::FlowOptions;

namespace {

std::vector<Engine::OverlayCall> Labels(FlowGame& g) { return g.Gui().CallsOf(Engine::OverlayCall::Kind::LABEL); }

TEST(FPSTracker, ReadOutSettlesAtTheSteadyFrameRate) {
    FlowGame g;
    FPSTracker* fps = g.Add<FPSTracker>("FPS", [](FPSTracker& t) { t.SetField("m_TextColor", "#ffd433"); });
    // Slow motion does not change what the screen shows: the read-out uses real frame time.
    g.world->GetTime().timeScale = 0.5f;

    g.world->Step();
    // From 0, one frame of 1/60 s weighs 0.1: 1 / (0.1 / 60).
    ASSERT_EQ(Labels(g).size(), 1u);
    EXPECT_EQ(Labels(g)[0].label, "600 fps");

    g.world->RunFrames(200);
    const std::vector<Engine::OverlayCall> labels = Labels(g);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].label, "60 fps");
    EXPECT_NEAR(fps->ElapsedTime(), 1.f / 60.f, 1e-6f);
    // 960 / 50 = 19 pixels high, along the top from 40 pixels down.
    EXPECT_EQ(labels[0].rect, (Engine::OverlayRect{0.f, 40.f, 540.f, 19.f}));
    EXPECT_FLOAT_EQ(labels[0].fontSize, 19.f);
    EXPECT_EQ(labels[0].align, Engine::OverlayAlign::LEFT);
    EXPECT_EQ(labels[0].colour, (Engine::Color{1.f, 212.f / 255.f, 51.f / 255.f, 1.f}));
}

TEST(FPSTracker, OutsideDevelopmentBuildsItRemovesItselfAndNeverDraws) {
    FlowGame g({.development = false});
    FPSTracker* fps = g.Add<FPSTracker>("FPS");
    const Engine::Ref<FPSTracker> handle = fps->Handle<FPSTracker>();
    const Engine::Ref<Engine::SceneObject> object = fps->Object().Handle();
    g.world->Step();
    EXPECT_TRUE(Labels(g).empty());
    g.world->Step();
    EXPECT_FALSE(handle) << "removed at its first frame";
    EXPECT_TRUE(object) << "its object stays";
    EXPECT_TRUE(Labels(g).empty());
}

TEST(FPSTracker, FormatsWholeFramesPerSecond) {
    EXPECT_EQ(FPSTracker::Format(1.f / 60.f), "60 fps");
    EXPECT_EQ(FPSTracker::Format(2.f), "1 fps") << "half a frame rounds up";
    EXPECT_EQ(FPSTracker::Format(0.f), "0 fps") << "before any frame has been timed";
}

} // namespace
