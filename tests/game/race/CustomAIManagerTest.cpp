// The AI runner's state: its reactions to hazards by tag (and how they differ from the player's runner's), the
// start with the player's runner, the catch-up, respawn points and getting up again. Real frame loop and physics.

#include "game/race/AIRunners.h"

#include "game/powerups/Bullet.h"
#include "game/powerups/HammerCtrl.h"

using Engine::HapticKind;
using RaceTest::AddAI;
using RaceTest::RaceWorld;
using RaceTest::State;

namespace {

// -- hazards -----------------------------------------------------------------------------------------------------

enum class Owner { NONE, PLAYER, OTHER_AI, SELF };

// One row of the hazard table. MakeHazard reads just the tag and the owner; the test copies the
// three flags onto the runner and compares the remaining fields with what it finds afterwards.
struct HazardCase {
    const char* name;
    const char* tag;
    Owner owner; // whose hammer, star or bullet it is
    bool starred, jetpacked, shielded;
    const char* recovery; // the call left pending, or "" when nothing happens
    // Exact totals for the whole race: failures is compared with race.Failures(), lightImpacts
    // with the LIGHT_IMPACT count, so a reaction that fires twice fails the row as well.
    int failures, lightImpacts;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HazardCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const HazardCase& c, std::ostream* os) { *os << c.name; }

/// The hazard's tagged collider for case `c`, at the runner's position (or under it, for its own hammer and star).
Engine::SceneObject* MakeHazard(RaceWorld& race, const HazardCase& c, Engine::SceneObject& runner) {
    Engine::SceneObject* hazard = nullptr;
    const Engine::TemplateRef hitFx = race.Template("HitFX");
    race.Load([&](Engine::World& w) {
        // Stays null for Owner::NONE. The hazard then has no parent, and a bullet would get an
        // empty reference as its Parent.
        Engine::SceneObject* owner = nullptr;
        if (c.owner == Owner::SELF) owner = &runner;
        if (c.owner == Owner::PLAYER || c.owner == Owner::OTHER_AI) {
            owner = w.CreateObject("Owner");
            owner->SetTag(c.owner == Owner::PLAYER ? "Player" : "Opponent");
            owner->SetPosition({0.f, 0.f, -50.f});
        }
        // Only a hammer and a star are tied to their owner through the hierarchy. A bullet keeps
        // no parent and names its owner in Bullet::Parent instead.
        Engine::SceneObject* parent = nullptr;
        if (std::string(c.tag) == "Hammer") {
            // Wielder → holder → hammer (HammerCtrl) → head.
            Engine::SceneObject* holder = w.CreateObject("Holder", owner);
            Engine::SceneObject* hammer = w.CreateObject("Hammer", holder);
            hammer->AddBehaviour<HammerCtrl>()->HitFX = hitFx;
            parent = hammer;
        } else if (std::string(c.tag) == "Star") {
            parent = owner;
        }
        hazard = RaceWorld::Box(w, c.tag, runner.Position(), Engine::Vec3(3.f), true, parent);
        // Placed once more now that it has its parent, because the owner stands at z = -50 while
        // the hazard has to lie on the runner.
        hazard->SetPosition(runner.Position());
        hazard->SetTag(c.tag);
        if (std::string(c.tag) == "Bullet") {
            hazard->AddBehaviour<Bullet>()->Parent = owner ? owner->Handle() : Engine::Ref<Engine::SceneObject>();
            // The effect becomes the bullet's first child;
            // ABulletThatHitsGoesAndLeavesItsImpactPlaying fetches it with Child(0).
            RaceWorld::Effect(w, hazard, "Impact");
        }
    });
    return hazard;
}

// Fixture of the TEST_P alone. The plain TESTs below use the same suite name but derive from
// ::testing::Test, and the parameterised runs carry the prefix "CustomAIManager/", so the two do
// not clash.
class CustomAIManagerHazard : public ::testing::TestWithParam<HazardCase> {};

// Each row gets its own race. The runner is started and its flags are set before the hazard
// exists, so the first contact already meets the state the row describes; three more frames then
// let the physics report it.
TEST_P(CustomAIManagerHazard, ReactsByTagWithTheAIsOwnGatesAndHaptics) {
    const HazardCase& c = GetParam();
    RaceWorld race;
    Opponent* ai = AddAI(race);
    CustomAIManager* state = State(ai);
    race.Step(3);
    ai->Started = true;
    state->Starred = c.starred;
    state->Jetpacked = c.jetpacked;
    state->Shielded = c.shielded;

    Engine::SceneObject* hazard = MakeHazard(race, c, ai->Object());
    // A runner's own hammer and star sit under its body and never touch it; what it would do is asked directly.
    const bool underRunner = c.owner == Owner::SELF && std::string(c.tag) != "Bullet";
    if (underRunner) state->OnTriggerEnter(Engine::Contact{.otherObject = hazard});
    race.Step(3);

    // Made a std::string so that == compares the text; two const char pointers would be compared
    // by address. The tag is wrapped below for the same reason.
    const std::string recovery = c.recovery;
    EXPECT_EQ(state->IsPending("Restart"), recovery == "Restart");
    EXPECT_EQ(state->IsPending("Respawn"), recovery == "Respawn");
    // The pending call alone does not tell a knock-down, since water and walls both leave
    // "Respawn". Water with "Respawn" gives false and the runner stays started; a wall with
    // "Respawn" gives true; a wall met with the jetpack has "" and gives false.
    const bool knockedDown = recovery == "Restart" || (std::string(c.tag) == "Wall" && !recovery.empty());
    EXPECT_EQ(ai->Started, !knockedDown);
    EXPECT_EQ(state->Helper, knockedDown);
    // Checked just for knock-downs: a row may set Starred itself, as StarredIgnoresTheBall does,
    // so the flag says nothing about a hazard that was ignored.
    if (knockedDown) {
        EXPECT_TRUE(state->Starred);
    }
    EXPECT_EQ(race.Failures(), c.failures);
    EXPECT_EQ(race.services.haptics->Count(HapticKind::LIGHT_IMPACT), c.lightImpacts);
}

// Many rows differ from a neighbour in a single value, so a failure points at one gate: the same
// hammer counts one failure from the player and none from another AI. The names become test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CustomAIManager, CustomAIManagerHazard,
    ::testing::Values(
        HazardCase{"WaterRespawnsSoonAndStaysStarted", "Water", Owner::NONE, false, false, false, "Respawn", 0, 0},
        HazardCase{"WallCrashes", "Wall", Owner::NONE, false, false, false, "Respawn", 0, 0},
        HazardCase{"WallCrashesEvenAStarredRunner", "Wall", Owner::NONE, true, false, false, "Respawn", 0, 0},
        HazardCase{"JetpackProtectsFromWalls", "Wall", Owner::NONE, false, true, false, "", 0, 0},
        HazardCase{"PlayersHammerPlaysFailure", "Hammer", Owner::PLAYER, false, false, false, "Restart", 1, 0},
        HazardCase{"AnotherAIsHammerPlaysNothing", "Hammer", Owner::OTHER_AI, false, false, false, "Restart", 0, 0},
        HazardCase{"OwnHammerNeverHits", "Hammer", Owner::SELF, false, false, false, "", 0, 0},
        HazardCase{"ShieldStopsTheHammer", "Hammer", Owner::PLAYER, false, false, true, "", 0, 0},
        HazardCase{"StarredIgnoresTheHammer", "Hammer", Owner::PLAYER, true, false, false, "", 0, 0},
        HazardCase{"StarThrowsWithoutHaptic", "Star", Owner::PLAYER, false, false, false, "Restart", 0, 0},
        HazardCase{"OwnStarNeverHits", "Star", Owner::SELF, false, false, false, "", 0, 0},
        HazardCase{"BallKnocksDownWithoutHaptic", "Ball", Owner::NONE, false, false, false, "Restart", 0, 0},
        HazardCase{"StarredIgnoresTheBall", "Ball", Owner::NONE, true, false, false, "", 0, 0},
        HazardCase{"PlayersBulletPlaysLightImpact", "Bullet", Owner::PLAYER, false, false, false, "Restart", 0, 1},
        HazardCase{"AnotherAIsBulletPlaysNothing", "Bullet", Owner::OTHER_AI, false, false, false, "Restart", 0, 0},
        HazardCase{"OwnBulletNeverHits", "Bullet", Owner::SELF, false, false, false, "", 0, 0},
        HazardCase{"ShieldStopsTheBullet", "Bullet", Owner::PLAYER, false, false, true, "", 0, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Started is left alone here, unlike in the table, where the same ball leaves "Restart" pending.
// All three volumes lie on the runner at once, so the ignored one and the two that act are met in
// the same frames.
TEST(CustomAIManagerHazard, NothingButTileFloorsAndBonusesActBeforeTheRace) {
    RaceWorld race;
    Opponent* ai = AddAI(race);
    CustomAIManager* state = State(ai);
    race.Step(3);
    race.Volume("Ball", ai->Object().Position());
    race.Volume("BonusHelper", ai->Object().Position());
    race.Volume("TileFloor", ai->Object().Position());
    race.Step(3);
    EXPECT_FALSE(state->IsPending("Restart"));
    EXPECT_FALSE(state->Helper);
    EXPECT_EQ(ai->PathPointNo, 1) << "a bonus counts before the start";
    EXPECT_TRUE(state->TileFloor);
}

TEST(CustomAIManagerHazard, ABulletThatHitsGoesAndLeavesItsImpactPlaying) {
    RaceWorld race;
    Opponent* ai = AddAI(race);
    race.Step(3);
    ai->Started = true;
    // The name, flags and expected results in this row are filler, as MakeHazard does not look at
    // them.
    Engine::SceneObject* bullet =
        MakeHazard(race, {"", "Bullet", Owner::PLAYER, false, false, false, "Restart", 0, 1}, ai->Object());
    // Handles are taken before the hit because the bullet is destroyed by it: the raw pointer
    // would dangle, while the reference turns false and can be tested.
    Engine::Ref<Engine::SceneObject> bulletRef = bullet->Handle(), impact = bullet->Child(0)->Handle();
    race.Step(3);
    EXPECT_FALSE(bulletRef);
    ASSERT_TRUE(impact);
    // The effect must have been detached from the bullet, or it would have gone together with its
    // parent.
    EXPECT_EQ(impact->Parent(), nullptr);
    EXPECT_TRUE(impact->Get<Engine::ParticleEffect>()->IsAlive());
    EXPECT_TRUE(State(ai)->RagdollObj);
    EXPECT_FALSE(State(ai)->PlayerSkin->ActiveSelf());
}

// -- getting up --------------------------------------------------------------------------------------------------

TEST(CustomAIManagerRecovery, AKnockedDownRunnerGetsUpLiftedAndRacesOnATenthLater) {
    RaceWorld race;
    Opponent* ai = AddAI(race, {.respawnTimer = 1.f});
    CustomAIManager* state = State(ai);
    race.Step(3);
    ai->Started = true;
    race.Volume("Ball", ai->Object().Position());
    race.Step(3);
    ASSERT_TRUE(state->IsPending("Restart"));
    // Height before getting up, the base for the lift measured below.
    const float lying = ai->Object().Position().y;

    race.RunFor(1.f);
    EXPECT_FALSE(state->IsPending("Restart"));
    EXPECT_GT(ai->Object().Position().y, lying + 3.f) << "lifted 4 units";
    // Either outcome is accepted, because the knock-down fell somewhere within the three frames
    // before RunFor and the tenth of a second may or may not be over by now. The next 0.15 s cover
    // it in both cases.
    EXPECT_TRUE(state->IsPending("SpawnHelper") || ai->Started);
    race.RunFor(0.15f);
    EXPECT_TRUE(ai->Started);
    EXPECT_FALSE(state->Helper);
    EXPECT_FALSE(state->Starred);
    EXPECT_EQ(RaceWorld::State(state->PlayerSkin.Get()), "metarig|Run");
}

TEST(CustomAIManagerRecovery, WaterPutsTheRunnerBackAtItsSavedPointAfterHalfASecond) {
    // Only the first path point gets an angle. Its yaw of 45 degrees is what the runner must face
    // after the respawn.
    RaceWorld race(
        {.pathPoints = {{5.f, 3.f, 30.f}, {0.f, 0.f, 60.f}, {0.f, 0.f, 90.f}}, .pathEulers = {{0.f, 45.f, 0.f}}});
    // Aiming at point 1 means that point 0 counts as passed, which is what makes a saved point
    // available from the start.
    Opponent* ai = AddAI(race, {.startPathPointNumber = 1});
    CustomAIManager* state = State(ai);
    race.Step(3);
    EXPECT_EQ(state->SavedPos, Engine::Vec3(5.f, -0.5f, 30.f)) << "saved at once, before the race, at height -0.5";
    ai->Started = true;
    race.Volume("Water", ai->Object().Position());
    race.Step(3);
    EXPECT_TRUE(state->RagdollObj);
    race.RunFor(0.5f);
    EXPECT_FALSE(state->RagdollObj) << "Respawn removes the ragdoll before it vanishes";
    // x, z and yaw come from path point 0. The saved height is -0.5, so a y above 2 shows that the
    // runner is set down from above and not at the saved height itself.
    const Engine::Vec3 at = ai->Object().Position();
    EXPECT_NEAR(at.x, 5.f, 0.1f);
    EXPECT_NEAR(at.z, 30.f, 0.1f);
    EXPECT_GT(at.y, 2.f);
    EXPECT_NEAR(Engine::YawDegrees(ai->Object().Rotation()), 45.f, 0.5f);
}

TEST(CustomAIManagerRecovery, NoRespawnPointUntilTheFirstPathPointIsPassed) {
    RaceWorld race;
    Opponent* ai = AddAI(race);
    race.RunFor(3.5f);
    EXPECT_EQ(State(ai)->SavedPos, Engine::Vec3(0.f));
}

// -- start and catch-up ------------------------------------------------------------------------------------------

TEST(CustomAIManagerStart, StartsWhenThePlayersRunnerStartsRacing) {
    RaceWorld race;
    race.AddPlayer({.position = {-5.f, 0.f, 0.f}});
    Opponent* ai = AddAI(race, {.position = {5.f, 0.f, 0.f}});
    race.Step();
    race.Press(); // the countdown: the player's runner races 3 s later
    // 2.9 s ends just before the 3 s countdown and the 0.2 s after it ends just past it, at 3.1 s,
    // which pins the start to that gap.
    race.RunFor(2.9f);
    EXPECT_FALSE(ai->Started);
    race.RunFor(0.2f);
    EXPECT_TRUE(ai->Started);
    EXPECT_TRUE(State(ai)->Running);
}

// aiPoint is compared with the player's point, which the test sets to 2: 1 is behind, 2 is level
// and 3 is ahead.
struct CatchUpCase {
    const char* name;
    int aiPoint;
    float metresPerSecond;
};
void PrintTo(const CatchUpCase& c, std::ostream* os) { *os << c.name; }

class CustomAIManagerCatchUp : public ::testing::TestWithParam<CatchUpCase> {};

TEST_P(CustomAIManagerCatchUp, RunsTwoUnitsPerSecondFasterOnlyWhenBehind) {
    const CatchUpCase& c = GetParam();
    // The nearest point is 300 units away, so no runner reaches a point during the measured second
    // and the progress numbers stay as set.
    RaceWorld race(
        {.pathPoints = {
             {0.f, 0.f, 300.f}, {0.f, 0.f, 400.f}, {0.f, 0.f, 500.f}, {0.f, 0.f, 600.f}, {0.f, 0.f, 700.f}}});
    Player* player = race.AddPlayer({.position = {-5.f, 0.f, 0.f}});
    Opponent* ai = AddAI(race, {.position = {5.f, 0.f, 0.f}, .startPathPointNumber = c.aiPoint});
    race.Step();
    player->PathPointNo = 2; // the player's runner stands; only the catch-up moves the AI runner
    const float z0 = ai->Object().Position().z;
    race.RunFor(1.f);
    // Over exactly one second the distance equals the speed, so "Behind" must gain 2 units and the
    // others none.
    EXPECT_NEAR(ai->Object().Position().z - z0, c.metresPerSecond, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(CustomAIManager, CustomAIManagerCatchUp,
                         ::testing::Values(CatchUpCase{"Behind", 1, 2.f}, CatchUpCase{"Level", 2, 0.f},
                                           CatchUpCase{"Ahead", 3, 0.f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(CustomAIManagerStart, AimingAtTheLastPointLeavesTheRaceForGood) {
    RaceWorld race;
    Opponent* ai = AddAI(race, {.startPathPointNumber = 2});
    race.Step(3);
    // Helper and Starred are the pair a knock-down sets too; here they are set without a hazard
    // and without the test starting the runner.
    EXPECT_TRUE(State(ai)->Helper);
    EXPECT_TRUE(State(ai)->Starred);
}

} // namespace
