// The power-up gauge on the player's runner: runs out over the given time and hides, is hidden whenever no
// power-up is attached; and the gauge spawner's one copy.

#include "game/race/RaceWorld.h"

#include "game/race/GaugeSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace RaceTest;

struct Gauge {
    Gauge() {
        player = race.AddPlayer();
        race.Step(); // first frame: StartChildCount is 3
        gauge = player->Object().Child(1);
        ctrl = gauge->Get<GaugeCtrl>();
    }
    /// As a power-up does: attach itself, switch the gauge on, start it.
    void PowerUp(float seconds) {
        race.AttachPowerUp(player->Object());
        gauge->SetActive(true);
        ctrl->AnimationPlay(seconds);
    }
    RaceWorld race;
    Player* player = nullptr;
    SceneObject* gauge = nullptr;
    GaugeCtrl* ctrl = nullptr;
};

TEST(GaugeCtrl, RunsOutOverItsTimeAndANewCallRestartsIt) {
    Engine::LogCapture log;
    Gauge g;
    g.PowerUp(2.f);
    const double start = g.race.Now();
    const auto info = FrameworkTest::Messages(log, Engine::LogLevel::INFO);
    EXPECT_NE(std::find(info.begin(), info.end(), "2"), info.end()) << "the duration goes to the log";
    auto* animator = g.gauge->Get<Engine::Animator>();
    EXPECT_EQ(animator->CurrentState(), "GaugeAnimation");
    EXPECT_FLOAT_EQ(animator->Speed(), 0.5f);

    g.race.RunUntil(start + 1.0);
    g.ctrl->AnimationPlay(3.f);
    EXPECT_FLOAT_EQ(animator->Speed(), 1.f / 3.f);
    g.race.RunUntil(start + 3.9);
    EXPECT_TRUE(g.gauge->ActiveSelf()) << "the first call's end was cancelled";
    g.race.RunUntil(start + 4.05);
    EXPECT_FALSE(g.gauge->ActiveSelf());
}

TEST(GaugeCtrl, HiddenEveryFrameWithoutAPowerUp) {
    Gauge g;
    g.gauge->SetActive(true);
    g.ctrl->AnimationPlay(5.f);
    g.race.Step();
    EXPECT_FALSE(g.gauge->ActiveSelf());

    // A power-up attached keeps it up until the power-up goes.
    g.PowerUp(5.f);
    g.race.Step(3);
    EXPECT_TRUE(g.gauge->ActiveSelf());
    g.race.world->Destroy(g.player->Object().Child(3));
    g.race.Step(2);
    EXPECT_FALSE(g.gauge->ActiveSelf());
}

TEST(GaugeSpawner, MakesOneCopyAtTheTemplatesPoseAndDestroysIt) {
    RaceWorld race;
    std::ofstream(race.content.Path() / "templates" / "Gauge.json")
        << Json{{"name", "Gauge"}, {"tag", "Gauge"}, {"position", {1, 2, 3}}, {"rotation", {0, 45, 0}}}.dump();
    GaugeSpawner* spawner =
        race.Add<GaugeSpawner>("Spawner", [&](GaugeSpawner& s) { s.GaugeObj = race.Template("Gauge"); });
    race.Step(3);
    ASSERT_EQ(race.Count("Gauge"), 1);
    SceneObject* copy = spawner->Spawned();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_NEAR(glm::distance(copy->Position(), Vec3(1.f, 2.f, 3.f)), 0.f, 1e-4f);
    EXPECT_NEAR(Engine::YawDegrees(copy->Rotation()), 45.f, 1e-3f);
    spawner->DestroyThis();
    race.Step();
    EXPECT_EQ(race.Count("Gauge"), 0);
}

} // namespace
