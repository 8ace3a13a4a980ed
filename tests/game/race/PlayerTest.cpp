// The player's runner through the real frame loop and physics: countdown, racing along the path, respawn points,
// the hazard reactions by tag, getting up and reappearing, the end of the course.

#include "game/race/RaceWorld.h"

#include "game/race/Bullet.h"
#include "game/race/HammerCtrl.h"
#include "game/race/RagdollCtrl.h"

#include <gtest/gtest.h>

namespace {

using namespace RaceTest;
using Engine::RigidBodyConstraints;

Engine::RigidBodyConstraints Constraints(const Player* p) { return p->Object().Get<Engine::RigidBody>()->Constraints(); }
bool IsTrigger(const Player* p) { return p->Object().Get<Engine::BoxCollider>()->IsTrigger(); }

TEST(PlayerCountDown, FirstPressStartsItAndTheRaceBeginsThreeSecondsLater) {
    RaceWorld race;
    Player* player = race.AddPlayer();
    race.RunFor(1.f);
    EXPECT_FALSE(player->Running);
    EXPECT_NEAR(player->Object().Position().z, 0.f, 1e-3f) << "nothing moves before the first press";

    race.Press();
    const double pressedAt = race.Now();
    auto at = [&](double t) { race.RunUntil(pressedAt + t); };
    EXPECT_TRUE(player->Running);
    EXPECT_FALSE(player->Started);
    EXPECT_TRUE(race.countDown->Child(0)->ActiveSelf());
    EXPECT_EQ(race.CountDownText()->Text(), "3");

    // A later press changes nothing: one countdown per scene.
    at(0.5);
    race.Press();
    at(0.97);
    EXPECT_EQ(race.CountDownText()->Text(), "3");
    at(1.03);
    EXPECT_EQ(race.CountDownText()->Text(), "2");
    at(2.03);
    EXPECT_EQ(race.CountDownText()->Text(), "1");
    at(2.97);
    EXPECT_FALSE(player->Started);
    at(3.03);
    EXPECT_EQ(race.CountDownText()->Text(), "GO!");
    EXPECT_TRUE(player->Started);
    EXPECT_EQ(Constraints(player), RigidBodyConstraints::FREEZE_ROTATION);
    EXPECT_EQ(RaceWorld::State(player->Object().Child(0)), "metarig|Run");
    EXPECT_TRUE(race.countDown->Child(0)->ActiveSelf()) << "nothing hides the countdown";
    EXPECT_FALSE(player->IsPending("StartGame")) << "the second press scheduled no second start";
}

} // namespace

namespace {

// -- hazards by tag ---------------------------------------------------------------------------------------------

/// What a hazard leaves on the runner a moment after it is touched.
struct HazardCase {
    const char* name;
    /// builds the hazard (touching the runner within a few physics ticks) around world point `at`
    std::function<void(RaceWorld&, Player&, const Vec3& at)> build;
    /// flags set on the runner before the hazard is built
    std::function<void(Player&)> prepare;
    bool started, starred, controlDisabled, wallHit, pushed;
    /// the recovery left pending: "Restart", "Respawn" or none
    const char* pending;
    int failures;
    bool dropsPowerUp;
};

void PrintTo(const HazardCase& c, std::ostream* os) { *os << c.name; }

void Tagged(RaceWorld& race, const char* tag, const Vec3& at) { race.Volume(tag, at); }

/// wielder → holder → hammer (HammerCtrl with HitFX) → head tagged "Hammer"; the head gets a kinematic body of its
/// own so that it can touch even its wielder (an own weapon rides along with the runner: build it over the runner).
void Hammer(RaceWorld& race, SceneObject* wielder, const Vec3& at) {
    race.Load([&](Engine::World& w) {
        SceneObject* holder = w.CreateObject("Holder", wielder);
        SceneObject* hammer = w.CreateObject("Hammer", holder);
        hammer->AddBehaviour<HammerCtrl>()->HitFX = race.Template("HitFX");
        SceneObject* head = RaceWorld::Box(w, "Head", at, Vec3(2.f), true, hammer);
        head->SetTag("Hammer");
        head->AddBehaviour<Engine::RigidBody>()->SetKinematic(true);
    });
}
/// A star volume directly under `owner`, with its own kinematic body.
void Star(RaceWorld& race, SceneObject* owner, const Vec3& at) {
    race.Load([&](Engine::World& w) {
        SceneObject* star = RaceWorld::Box(w, "Star Volume", at, Vec3(2.f), true, owner);
        star->SetTag("Star");
        star->AddBehaviour<Engine::RigidBody>()->SetKinematic(true);
    });
}
/// A bullet shot by `shooter`, with its impact effect as child 0.
SceneObject* Shot(RaceWorld& race, SceneObject* shooter, const Vec3& at) {
    SceneObject* bullet = nullptr;
    race.Load([&](Engine::World& w) {
        bullet = RaceWorld::Box(w, "Bullet", at, Vec3(2.f), true);
        bullet->SetTag("Bullet");
        bullet->AddBehaviour<Bullet>()->Parent = shooter->Handle();
        RaceWorld::Effect(w, bullet, "Impact");
    });
    return bullet;
}
SceneObject* Rival(RaceWorld& race, const Vec3& at) {
    SceneObject* rival = nullptr;
    race.Load([&](Engine::World& w) { rival = w.CreateObject("Rival"); });
    rival->SetPosition(at + Vec3(30.f, 0.f, 0.f)); // well away: only its weapon reaches the runner
    return rival;
}

const auto c_None = [](Player&) {};

class PlayerHazards : public ::testing::TestWithParam<HazardCase> {};

TEST_P(PlayerHazards, LeaveTheirFlagsAndOneRecovery) {
    const HazardCase& c = GetParam();
    RaceWorld race;
    Player* player = race.AddPlayer();
    ASSERT_TRUE(race.StartRace(player));
    race.AttachPowerUp(player->Object());
    race.Step();
    const int children = player->Object().ChildCount();
    c.prepare(*player);

    // Ahead of the runner, reached within a few physics ticks.
    c.build(race, *player, player->Object().Position() + Vec3(0.f, 0.f, 2.5f));
    race.RunFor(0.3f);

    EXPECT_EQ(player->Started, c.started);
    EXPECT_EQ(player->Starred, c.starred);
    EXPECT_EQ(player->ControlDisabled, c.controlDisabled);
    EXPECT_EQ(player->WallHit, c.wallHit);
    EXPECT_EQ(player->Pushed, c.pushed);
    const std::string pending = c.pending ? c.pending : "";
    EXPECT_EQ(player->IsPending("Restart"), pending == "Restart");
    EXPECT_EQ(player->IsPending("Respawn"), pending == "Respawn");
    EXPECT_EQ(race.Failures(), c.failures);
    // Own weapons are children of the runner too (attached after the power-up); count the power-up itself.
    EXPECT_EQ(player->Object().Find("PowerUp") == nullptr, c.dropsPowerUp) << children;
}

// started, starred, controlDisabled, wallHit, pushed, pending, failures, drops
INSTANTIATE_TEST_SUITE_P(
    PlayerByTag, PlayerHazards,
    ::testing::Values(
        HazardCase{"Water", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Water", at); }, c_None,
                   true, false, true, false, false, "Respawn", 1, false},
        HazardCase{"Wall", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Wall", at); }, c_None,
                   false, true, false, true, false, "Respawn", 0, true},
        HazardCase{"WallWhileJetpacked", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Wall", at); },
                   [](Player& p) { p.Jetpacked = true; }, true, false, false, false, false, nullptr, 0, false},
        HazardCase{"Pusher", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Pusher", at); }, c_None,
                   true, false, false, false, true, nullptr, 0, false},
        HazardCase{"HammerOfAnother", [](RaceWorld& r, Player&, const Vec3& at) { Hammer(r, Rival(r, at), at); },
                   c_None, false, true, true, false, false, "Restart", 1, true},
        HazardCase{"OwnHammer", [](RaceWorld& r, Player& p, const Vec3&) { Hammer(r, &p.Object(), p.Object().Position()); },
                   c_None, true, false, false, false, false, nullptr, 0, false},
        HazardCase{"StarOfAnother", [](RaceWorld& r, Player&, const Vec3& at) { Star(r, Rival(r, at), at); },
                   c_None, false, true, true, false, false, "Restart", 1, true},
        HazardCase{"OwnStar", [](RaceWorld& r, Player& p, const Vec3&) { Star(r, &p.Object(), p.Object().Position()); }, c_None,
                   true, false, false, false, false, nullptr, 0, false},
        HazardCase{"Ball", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Ball", at); }, c_None,
                   false, true, true, false, false, "Restart", 1, true},
        HazardCase{"BulletOfAnother", [](RaceWorld& r, Player&, const Vec3& at) { Shot(r, Rival(r, at), at); },
                   c_None, false, true, true, false, false, "Restart", 1, true},
        HazardCase{"OwnBullet", [](RaceWorld& r, Player& p, const Vec3& at) { Shot(r, &p.Object(), at); }, c_None,
                   true, false, false, false, false, nullptr, 0, false},
        HazardCase{"BallWhileShielded", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Ball", at); },
                   [](Player& p) { p.Shielded = true; }, true, false, false, false, false, nullptr, 0, false},
        HazardCase{"HammerWhileShielded",
                   [](RaceWorld& r, Player&, const Vec3& at) { Hammer(r, Rival(r, at), at); },
                   [](Player& p) { p.Shielded = true; }, true, false, false, false, false, nullptr, 0, false},
        HazardCase{"WallWhileShielded", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Wall", at); },
                   [](Player& p) { p.Shielded = true; }, false, true, false, true, false, "Respawn", 0, true},
        HazardCase{"BallWhileStarred", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Ball", at); },
                   [](Player& p) { p.Starred = true; }, true, true, false, false, false, nullptr, 0, false},
        HazardCase{"WallWhileStarred", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Wall", at); },
                   [](Player& p) { p.Starred = true; }, true, true, false, false, false, nullptr, 0, false},
        HazardCase{"PusherWhileStarred", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Pusher", at); },
                   [](Player& p) { p.Starred = true; }, true, true, false, false, false, nullptr, 0, false},
        HazardCase{"WaterWhileStarred", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Water", at); },
                   [](Player& p) { p.Starred = true; }, true, true, true, false, false, "Respawn", 1, false}),
    [](const ::testing::TestParamInfo<HazardCase>& info) { return std::string(info.param.name); });

TEST(PlayerHazardsBeforeTheRace, OnlyTheTileFloorActsWhileWaiting) {
    RaceWorld race;
    Player* player = race.AddPlayer();
    race.Step();
    race.Volume("Ball", player->Object().Position());
    race.Volume("TileFloor", player->Object().Position());
    race.RunFor(0.2f);
    EXPECT_TRUE(player->TileFloor);
    EXPECT_FALSE(player->Starred);
    EXPECT_FALSE(player->IsPending("Restart"));
    EXPECT_EQ(race.Failures(), 0);
}

} // namespace
