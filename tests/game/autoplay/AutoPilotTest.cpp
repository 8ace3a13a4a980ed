// The autoplay pilot's two judgements: where to head (round the hazards ahead, straight on when the way is clear)
// and the summary line it writes per level.

#include "game/autoplay/AutoPilot.h"
#include "game/autoplay/PilotSteering.h"

#include "game/race/RaceWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using Engine::Vec3;

struct PilotSteeringTest : ::testing::Test {
    RaceTest::RaceWorld race;
    Player* player = race.AddPlayer();

    float Heading(const Vec3& target) {
        race.world->Step(); // the physics world learns the volumes' poses
        return PilotSteering::DesiredYaw(*race.world, player->Object(), target);
    }
};

TEST_F(PilotSteeringTest, HeadsStraightForTheTargetWhenTheWayIsClear) {
    EXPECT_NEAR(Heading({0.f, 0.f, 30.f}), 0.f, 1e-4f);
    EXPECT_NEAR(Heading({30.f, 0.f, 30.f}), 0.7854f, 1e-3f);
    // Volumes that are not hazards change nothing.
    race.Volume("CheckPoint", {0.f, 0.5f, 6.f});
    EXPECT_NEAR(Heading({0.f, 0.f, 30.f}), 0.f, 1e-4f);
}

TEST_F(PilotSteeringTest, BendsRoundHazardsAhead) {
    for (const char* tag : {"Wall", "Water", "Ball", "Obstacle"}) {
        SCOPED_TRACE(tag);
        RaceTest::RaceWorld r;
        Player* p = r.AddPlayer();
        // A hazard across the middle of the way, a little to the left: the pilot passes it on the right.
        r.Volume(tag, {-0.6f, 0.5f, 6.f}, {3.f, 2.f, 1.f});
        r.world->Step();
        const float yaw = PilotSteering::DesiredYaw(*r.world, p->Object(), {0.f, 0.f, 30.f});
        EXPECT_GT(yaw, 0.1f);
        // Headed that way, the runner's path misses the hazard by more than its half width.
        EXPECT_GT(6.f * std::tan(yaw) - 0.9f, 0.5f);
    }
}

TEST(PilotSteering, WrapsAnglesIntoHalfTurns) {
    constexpr float c_Pi = 3.14159265f;
    EXPECT_NEAR(PilotSteering::WrapAngle(3.f * c_Pi / 2.f), -c_Pi / 2.f, 1e-5f);
    EXPECT_NEAR(PilotSteering::WrapAngle(-3.f * c_Pi / 2.f), c_Pi / 2.f, 1e-5f);
    EXPECT_NEAR(PilotSteering::WrapAngle(0.25f), 0.25f, 1e-6f);
}

TEST(AutoPilotSummary, OneLinePerLevel) {
    struct Case {
        AutoPilot::LevelResult result;
        const char* line;
    };
    const Case cases[] = {
        {{3, "SUCCESS", 41.24f, "2/6", 5, 4}, "level=3 result=SUCCESS time=41.2 place=2/6 hazards=5 pickups=4"},
        {{1, "SUCCESS", 9.96f, "1/1", 0, 0}, "level=1 result=SUCCESS time=10.0 place=1/1 hazards=0 pickups=0"},
        {{4, "SUCCESS", 30.f, "1/6", 0, 2, 3},
         "level=4 result=SUCCESS time=30.0 place=1/6 difficulty=3 hazards=0 pickups=2"},
        {{12, "TIMEOUT", 240.f, "", 17, 0}, "level=12 result=TIMEOUT time=240.0 place=? hazards=17 pickups=0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result.Format(), c.line);
}

} // namespace

namespace {

TEST(AutoPilotRun, AScenesWithNoRaceEndsTheRunAsFailed) {
    // A demo scene (no game manager ever set up): the pilot gives up after its set-up limit instead of waiting.
    RaceTest::RaceWorld race;
    race.AddPlayer();
    std::ostringstream out;
    AutoPilot::Options options;
    options.setupTimeLimit = 1.f;
    AutoPilot pilot(options, out);
    for (int frame = 0; frame < 600 && !race.world->QuitRequested(); ++frame) {
        pilot.BeforeFrame(*race.world);
        race.world->Step();
    }
    EXPECT_TRUE(pilot.Finished());
    EXPECT_TRUE(race.world->QuitRequested());
    EXPECT_EQ(out.str(), "level=1 result=NO_RACE time=0.0 place=? hazards=0 pickups=0\n");
    EXPECT_EQ(pilot.ExitStatus(), 1);

    // A game that stopped before the pilot finished says so in the same form.
    std::ostringstream stoppedOut;
    AutoPilot stopped(AutoPilot::Options{}, stoppedOut);
    stopped.Stopped();
    EXPECT_EQ(stoppedOut.str(), "level=1 result=STOPPED time=0.0 place=? hazards=0 pickups=0\n");
    EXPECT_EQ(stopped.ExitStatus(), 1);
}

} // namespace
