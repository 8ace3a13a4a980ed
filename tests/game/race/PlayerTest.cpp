// The player's runner through the real frame loop and physics: countdown, racing along the path, respawn points,
// the hazard reactions by tag, getting up and reappearing, the end of the course.

#include "game/race/RaceWorld.h"

#include "game/powerups/Bullet.h"
#include "game/powerups/HammerCtrl.h"
#include "game/race/RagdollCtrl.h"

#include <gtest/gtest.h>

namespace {

using namespace RaceTest;
using Engine::RigidBodyConstraints;

Engine::RigidBodyConstraints Constraints(const Player* p) {
    return p->Object().Get<Engine::RigidBody>()->Constraints();
}
bool IsTrigger(const Player* p) { return p->Object().Get<Engine::BoxCollider>()->IsTrigger(); }

// Walks the countdown on the race clock, sampling 0.03 s to either side of the whole seconds:
// still "3" at 0.97 s and "2" at 1.03 s, still waiting at 2.97 s and "GO!" with Started set at
// 3.03 s. Running turns true with the press itself, Started only when the countdown ends.
TEST(PlayerCountDown, FirstPressStartsItAndTheRaceBeginsThreeSecondsLater) {
    RaceWorld race;
    Player* player = race.AddPlayer();
    race.RunFor(1.f);
    EXPECT_FALSE(player->Running);
    EXPECT_NEAR(player->Object().Position().z, 0.f, 1e-3f) << "nothing moves before the first press";

    race.Press();
    const double pressedAt = race.Now();
    // Takes seconds since the press and runs to that absolute time, so the calls below have to
    // come in rising order.
    auto at = [&](double t) { race.RunUntil(pressedAt + t); };
    EXPECT_TRUE(player->Running);
    EXPECT_FALSE(player->Started);
    EXPECT_TRUE(race.countDown->Child(0)->ActiveSelf());
    EXPECT_EQ(race.CountDownText()->Text(), "3");

    // A later press changes nothing: one countdown per scene.
    at(0.5);
    // Were the countdown begun again here, at 0.5 s, "2" would only show at 1.5 s and the check at
    // 1.03 s would fail.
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
    // A start scheduled by the second press would be due at 3.5 s, so at 3.03 s it would still be
    // pending.
    EXPECT_FALSE(player->IsPending("StartGame")) << "the second press scheduled no second start";
}

} // namespace

namespace {

// -- hazards by tag ---------------------------------------------------------------------------------------------

/// What a hazard leaves on the runner a moment after it is touched.
struct HazardCase {
    // Doubles as the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    /// builds the hazard (touching the runner within a few physics ticks) around world point `at`
    std::function<void(RaceWorld&, Player&, const Vec3& at)> build;
    /// flags set on the runner before the hazard is built
    std::function<void(Player&)> prepare;
    // The table below fills these five by position. Two swapped values still compile and merely
    // change what is expected, so keep this order in step with the column comment above the table.
    bool started, starred, controlDisabled, wallHit, pushed;
    /// the recovery left pending: "Restart", "Respawn" or none
    const char* pending;
    // Compared with the race's whole failure count after the hit. Water, for example, expects 1
    // and Wall expects 0, though both leave a Respawn pending.
    int failures;
    // True when no child "PowerUp" may be left on the runner afterwards.
    bool dropsPowerUp;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// HazardCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const HazardCase& c, std::ostream* os) { *os << c.name; }

void Tagged(RaceWorld& race, const char* tag, const Vec3& at) { race.Volume(tag, at); }

/// wielder → hammer (HammerCtrl with HitFX) → handle → head tagged "Hammer"; the head gets a kinematic body of its
/// own so that it can touch even its wielder (an own weapon rides along with the runner: build it over the runner).
void Hammer(RaceWorld& race, SceneObject* wielder, const Vec3& at) {
    race.Load([&](Engine::World& w) {
        SceneObject* hammer = w.CreateObject("Hammer", wielder);
        hammer->AddBehaviour<HammerCtrl>()->HitFX = race.Template("HitFX");
        SceneObject* handle = w.CreateObject("Handle", hammer);
        SceneObject* head = RaceWorld::Box(w, "Head", at, Vec3(2.f), true, handle);
        // The tag and the volume sit on the head, three levels below the wielder, while HammerCtrl
        // with its HitFX is two levels above the head. Keep this depth: it is what the hammer
        // cases and the HitFX check run against.
        head->SetTag("Hammer");
        head->AddBehaviour<Engine::RigidBody>()->SetKinematic(true);
    });
}
/// A star volume directly under `owner`, with its own kinematic body.
void Star(RaceWorld& race, SceneObject* owner, const Vec3& at) {
    race.Load([&](Engine::World& w) {
        // One level under the owner, unlike the hammer's head. OwnStar and StarOfAnother use this
        // same build and differ in the owner and in where the volume is put.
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
        // The bullet is given no scene parent, so this handle alone says who shot it. OwnBullet
        // and BulletOfAnother are built at the same point and differ only in the shooter passed
        // here.
        bullet->AddBehaviour<Bullet>()->Parent = shooter->Handle();
        // Has to be the first child added, as BulletLeavesItsImpactPlayingAndGoes picks the impact
        // up as Child(0).
        RaceWorld::Effect(w, bullet, "Impact");
    });
    return bullet;
}
// Makes a bare object to own a weapon. Callers pass the result straight into Hammer, Star or Shot,
// so it has already been moved away when a weapon is hung on it, and the weapon is then placed at
// its own world point.
SceneObject* Rival(RaceWorld& race, const Vec3& at) {
    SceneObject* rival = nullptr;
    race.Load([&](Engine::World& w) { rival = w.CreateObject("Rival"); });
    rival->SetPosition(at + Vec3(30.f, 0.f, 0.f)); // well away: only its weapon reaches the runner
    return rival;
}

const auto c_None = [](Player&) {};

class PlayerHazards : public ::testing::TestWithParam<HazardCase> {};

// Runs one table row: starts a race, gives the runner a power-up, sets the row's flags, puts the
// hazard 2.5 units ahead or over the runner, and compares flags, pending recovery, failures and
// power-up a moment later.
TEST_P(PlayerHazards, LeaveTheirFlagsAndOneRecovery) {
    const HazardCase& c = GetParam();
    RaceWorld race;
    Player* player = race.AddPlayer();
    ASSERT_TRUE(race.StartRace(player));
    race.AttachPowerUp(player->Object());
    race.Step();
    const int children = player->Object().ChildCount();
    // Comes before the hazard is built so that the very first contact already sees the flags. A
    // shield set after the touch would leave BallWhileShielded with a Restart pending.
    c.prepare(*player);

    // Ahead of the runner, reached within a few physics ticks.
    c.build(race, *player, player->Object().Position() + Vec3(0.f, 0.f, 2.5f));
    // Long enough to run into the hazard, yet shorter than the quickest recovery tested here,
    // water's Respawn after 0.5 s. A longer wait would let that Respawn run and clear the flags
    // checked next.
    race.RunFor(0.3f);

    EXPECT_EQ(player->Started, c.started);
    EXPECT_EQ(player->Starred, c.starred);
    EXPECT_EQ(player->ControlDisabled, c.controlDisabled);
    EXPECT_EQ(player->WallHit, c.wallHit);
    EXPECT_EQ(player->Pushed, c.pushed);
    // A null pending means no recovery, and building a std::string from a null pointer is
    // undefined, hence the empty string. It equals neither name below, so both calls must then be
    // absent. For "Respawn", Restart must be absent as well.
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
        HazardCase{"Water", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Water", at); }, c_None, true, false,
                   true, false, false, "Respawn", 1, false},
        HazardCase{"Wall", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Wall", at); }, c_None, false, true,
                   false, true, false, "Respawn", 0, true},
        HazardCase{"WallWhileJetpacked", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Wall", at); },
                   [](Player& p) { p.Jetpacked = true; }, true, false, false, false, false, nullptr, 0, false},
        HazardCase{"Pusher", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Pusher", at); }, c_None, true,
                   false, false, false, true, nullptr, 0, false},
        HazardCase{"HammerOfAnother", [](RaceWorld& r, Player&, const Vec3& at) { Hammer(r, Rival(r, at), at); },
                   c_None, false, true, true, false, false, "Restart", 1, true},
        HazardCase{"OwnHammer",
                   [](RaceWorld& r, Player& p, const Vec3&) { Hammer(r, &p.Object(), p.Object().Position()); }, c_None,
                   true, false, false, false, false, nullptr, 0, false},
        HazardCase{"StarOfAnother", [](RaceWorld& r, Player&, const Vec3& at) { Star(r, Rival(r, at), at); }, c_None,
                   false, true, true, false, false, "Restart", 1, true},
        HazardCase{"OwnStar", [](RaceWorld& r, Player& p, const Vec3&) { Star(r, &p.Object(), p.Object().Position()); },
                   c_None, true, false, false, false, false, nullptr, 0, false},
        HazardCase{"Ball", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Ball", at); }, c_None, false, true,
                   true, false, false, "Restart", 1, true},
        HazardCase{"BulletOfAnother", [](RaceWorld& r, Player&, const Vec3& at) { Shot(r, Rival(r, at), at); }, c_None,
                   false, true, true, false, false, "Restart", 1, true},
        HazardCase{"OwnBullet", [](RaceWorld& r, Player& p, const Vec3& at) { Shot(r, &p.Object(), at); }, c_None, true,
                   false, false, false, false, nullptr, 0, false},
        HazardCase{"BallWhileShielded", [](RaceWorld& r, Player&, const Vec3& at) { Tagged(r, "Ball", at); },
                   [](Player& p) { p.Shielded = true; }, true, false, false, false, false, nullptr, 0, false},
        HazardCase{"HammerWhileShielded", [](RaceWorld& r, Player&, const Vec3& at) { Hammer(r, Rival(r, at), at); },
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
    [](const ::testing::TestParamInfo<HazardCase>& tested) { return std::string(tested.param.name); });

// The race is never started here. Both volumes lie right on the runner, so both are touched, and
// only the floor flag may change: the ball must set no star, no recovery and no failure.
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

namespace {

// -- what each hit shows ----------------------------------------------------------------------------------------

struct Racing {
    // Uses EXPECT because GoogleTest's ASSERT macros return from the function they stand in and
    // cannot be used in a constructor. If the start fails, the test body still runs, with the
    // failure already recorded.
    explicit Racing(const RaceOptions& o = {}, const PlayerOptions& p = {}) : race(o) {
        player = race.AddPlayer(p);
        EXPECT_TRUE(race.StartRace(player));
    }
    SceneObject& Runner() { return player->Object(); }
    SceneObject* Model() { return Runner().Child(0); }
    // Worked out from where the runner is and faces at the moment of the call. A runner at the
    // origin turned by 90 degrees has Ahead(3) at (3, 0, 0), and a later call gives a point
    // further on.
    Vec3 Ahead(float distance = 2.5f) { return Runner().Position() + Runner().Forward() * distance; }
    RaceWorld race;
    Player* player = nullptr;
};

TEST(PlayerWater, SinksAsARagdollSplashesAndReappearsBeforeTheRagdollVanishes) {
    Racing r;
    SceneObject* powerUp = r.race.AttachPowerUp(r.Runner());
    r.race.Volume("Water", r.Ahead());
    // Stops at the first frame in which the hit shows, so hitAt is good to about a frame and the
    // times below can be measured from it.
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->ControlDisabled; }, 1.f));
    const double hitAt = r.race.Now();

    EXPECT_FALSE(r.Model()->ActiveSelf());
    SceneObject* ragdoll = r.player->RagdollObj.Get();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(r.player->IsPending("RagdollDisappear"));
    ASSERT_EQ(r.race.Count("WaterFX"), 1);
    SceneObject* splash = r.race.world->FindWithTag("WaterFX");
    EXPECT_NEAR(glm::distance(splash->Position(), r.Runner().Position()), 0.f, 0.5f);
    // A quaternion and its negative stand for the same rotation, so the absolute dot product is
    // compared: it is 1 for equal rotations whichever sign each has.
    EXPECT_NEAR(std::abs(glm::dot(splash->Rotation(), r.race.Template("WaterFX").Rotation())), 1.f, 1e-4f)
        << "the template's own rotation";

    // The ragdoll takes the runner's colours at its first frame: arm Mat1, body and bag Mat2.
    r.race.Step();
    auto colour = [&](const char* part) { return ragdoll->Find(part)->Get<Engine::MeshRenderer>()->Colour(); };
    EXPECT_EQ(colour("Arm"), r.player->Mat1);
    EXPECT_EQ(colour("Body"), r.player->Mat2);
    EXPECT_EQ(colour("Bag"), r.player->Mat2);

    // 0.5 s on, Respawn has run: model back, ragdoll gone, and RagdollDisappear (0.7 s) never comes.
    r.race.RunUntil(hitAt + 0.55);
    EXPECT_TRUE(r.Model()->ActiveSelf());
    EXPECT_FALSE(r.player->ControlDisabled);
    EXPECT_EQ(r.player->RagdollObj.Get(), nullptr);
    EXPECT_FALSE(r.player->IsPending("RagdollDisappear"));
    EXPECT_EQ(r.race.Count("DisappeareFX"), 0);
    EXPECT_TRUE(r.player->Started) << "water never stops the race";
    EXPECT_FALSE(powerUp->IsDestroying()) << "water keeps the power-up";
}

// A hammer hit plays on the model itself, so unlike water, star and bullet it leaves no ragdoll.
// The body is frozen and its collider made a trigger while the runner lies flat.
TEST(PlayerHits, HammerFlattensWithTheHammersHitEffect) {
    Racing r;
    const Vec3 at = r.Ahead();
    SceneObject* wielder = Rival(r.race, at);
    Hammer(r.race, wielder, at);
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->ControlDisabled; }, 1.f));
    EXPECT_EQ(RaceWorld::State(r.Model()), "squeeze 2");
    EXPECT_EQ(Constraints(r.player), RigidBodyConstraints::FREEZE_ALL);
    EXPECT_TRUE(IsTrigger(r.player));
    EXPECT_EQ(r.race.Count("HitFX"), 1);
    EXPECT_EQ(r.player->RagdollObj.Get(), nullptr);
}

TEST(PlayerHits, BallRunsTheRunnerOver) {
    Racing r;
    r.race.Volume("Ball", r.Ahead());
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->ControlDisabled; }, 1.f));
    EXPECT_EQ(RaceWorld::State(r.Model()), "metarig|Death");
    EXPECT_EQ(Constraints(r.player), RigidBodyConstraints::FREEZE_ALL);
    EXPECT_TRUE(IsTrigger(r.player));
    const Vec3 downAt = r.Runner().Position();
    // Has to end before Restart, due RespawnTimer after the hit, gets the runner up again. Within
    // that time nothing may shift it by more than a thousandth of a unit.
    r.race.RunFor(1.f);
    EXPECT_NEAR(glm::distance(r.Runner().Position(), downAt), 0.f, 1e-3f) << "frozen where it fell";
}

TEST(PlayerHits, StarThrowsARagdollUpThatVanishesAfterSevenTenths) {
    Racing r;
    const Vec3 at = r.Ahead();
    Star(r.race, Rival(r.race, at), at);
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->ControlDisabled; }, 1.f));
    const double hitAt = r.race.Now();
    SceneObject* ragdoll = r.player->RagdollObj.Get();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(r.Model()->ActiveSelf());
    SceneObject* bone = ragdoll->Find("Armature/Hips/Root");
    // Speed gained is impulse divided by mass, so 500 gives more than 100 for a bone lighter than
    // 5.
    EXPECT_GT(bone->Get<Engine::RigidBody>()->Velocity().y, 100.f) << "an impulse of 500 up the ragdoll's up axis";
    EXPECT_EQ(Constraints(r.player), RigidBodyConstraints::FREEZE_ALL);

    r.race.RunUntil(hitAt + 0.72);
    // At 0.72 s the ragdoll is only hidden, not destroyed, so the pointers to it and its bone may
    // still be used here and in the position check below.
    EXPECT_FALSE(ragdoll->ActiveSelf());
    ASSERT_EQ(r.race.Count("DisappeareFX"), 1);
    // The effect belongs where the thrown bone has got to, which the impulse has carried away from
    // the place of the hit.
    EXPECT_NEAR(glm::distance(r.race.world->FindWithTag("DisappeareFX")->Position(), bone->Position()), 0.f, 1e-3f);

    // Restart (after RespawnTimer) removes the hidden ragdoll.
    const Engine::Ref<SceneObject> kept = ragdoll->Handle();
    r.race.RunUntil(hitAt + r.player->RespawnTimer + 0.05);
    // Asked through the handle, since the object is destroyed by now and the plain ragdoll pointer
    // must not be followed.
    EXPECT_FALSE(kept);
    EXPECT_TRUE(r.Model()->ActiveSelf());
}

TEST(PlayerHits, BulletLeavesItsImpactPlayingAndGoes) {
    Racing r;
    const Vec3 at = r.Ahead();
    // The impact pointer and the bullet's handle are fetched before the hit, because afterwards
    // the impact is no longer a child and the bullet is on its way out.
    SceneObject* bullet = Shot(r.race, Rival(r.race, at), at);
    SceneObject* impact = bullet->Child(0);
    const Engine::Ref<SceneObject> bulletRef = bullet->Handle();
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->ControlDisabled; }, 1.f));
    // The impact must leave the bullet before the bullet is destroyed, or it would be destroyed
    // along with its parent and never be seen playing.
    EXPECT_EQ(impact->Parent(), nullptr) << "detached to the scene root";
    EXPECT_TRUE(impact->Get<Engine::ParticleEffect>()->IsEmitting());
    r.race.Step();
    EXPECT_FALSE(bulletRef);
    EXPECT_NE(r.player->RagdollObj.Get(), nullptr);
    EXPECT_FALSE(r.player->IsPending("RagdollDisappear"));
    EXPECT_EQ(Constraints(r.player), RigidBodyConstraints::FREEZE_ALL);
}

TEST(PlayerHits, OnlyTheLatestRecoveryRuns) {
    Racing r;
    // With 4 s the ball's Restart falls due after the wall's Respawn, which comes 2 s after the
    // crash. A Respawn left over would therefore run first, while the runner is still down.
    r.player->RespawnTimer = 4.f;
    r.race.Volume("Wall", r.Ahead()); // Respawn in 2 s
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->WallHit; }, 1.f));
    r.player->Started = true; // as if racing again, so the next hit counts
    // The crash leaves the runner starred, and a starred runner ignores a ball, as
    // BallWhileStarred shows. Without this line the second hit would never register.
    r.player->Starred = false;
    r.race.Volume("Ball", r.Runner().Position());
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->ControlDisabled; }, 1.f));
    EXPECT_TRUE(r.player->IsPending("Restart"));
    EXPECT_FALSE(r.player->IsPending("Respawn"));
}

// -- getting up and reappearing ---------------------------------------------------------------------------------

/// Runs until `op` has just run (its pending call is gone), checking nothing physics does after it.
bool RunUntilDone(RaceWorld& race, Player* p, const char* op) {
    // The call must already be pending, since one that was never scheduled looks the same as one
    // that has run. Callers therefore wait for the hit or for IsPending first. Gives false if it
    // has not run within 10 s.
    return race.RunUntil([&] { return !p->IsPending(op); }, 10.f);
}

TEST(PlayerRespawn, BeforeAnySaveAtTheOriginLiftedByFour) {
    // Starts off the origin and turned by 40 degrees, so a runner put back at its starting pose
    // could not pass for one put at the origin facing 0.
    Racing r({}, {.position = {3.f, 0.f, 0.f}, .euler = {0.f, 40.f, 0.f}});
    r.race.Volume("Wall", r.Ahead());
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->IsPending("Respawn"); }, 1.f));
    ASSERT_TRUE(RunUntilDone(r.race, r.player, "Respawn"));
    // The height is the unsaved position's −0.5 plus the lift of 4.
    EXPECT_NEAR(glm::distance(r.Runner().Position(), Vec3(0.f, 3.5f, 0.f)), 0.f, 1e-3f);
    EXPECT_NEAR(Engine::YawDegrees(r.Runner().Rotation()), 0.f, 1e-3f);
    EXPECT_FALSE(r.player->WallHit);
    EXPECT_FALSE(IsTrigger(r.player));
    EXPECT_EQ(Constraints(r.player), RigidBodyConstraints::FREEZE_ROTATION);
    EXPECT_EQ(r.race.Count("SpawnFX"), 1);
    // 0.1 s later it races again.
    EXPECT_TRUE(r.player->Starred);
    r.race.RunFor(0.12f);
    EXPECT_TRUE(r.player->Started);
    EXPECT_FALSE(r.player->Starred);
}

TEST(PlayerRespawn, AfterASaveAtThePointPassedAtDrivingHeight) {
    // Point 0 stands high and turned: the save keeps its x and z, height −0.5, and its facing.
    Racing r({.pathPoints = {{4.f, 2.f, 25.f}, {0.f, 0.f, 200.f}}, .pathEulers = {{0.f, 30.f, 0.f}}});
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->PathPointNo == 1; }, 5.f));
    EXPECT_EQ(r.player->SavedPos, Vec3(0.f, -0.5f, 0.f)) << "saved every 2 s of racing, not on reaching a point";
    // PathPointNo is already 1, but the saved position follows only at the next 2 s tick, hence
    // the 2.5 s limit. Point 1 lies far off at z = 200, so point 0 is still the one last passed
    // when that tick comes.
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->SavedPos != Vec3(0.f, -0.5f, 0.f); }, 2.5f));
    // Point 0 is at (4, 2, 25): x and z are kept and its height of 2 gives way to −0.5. Respawn
    // then adds 4, which makes the 3.5 expected below.
    EXPECT_NEAR(glm::distance(r.player->SavedPos, Vec3(4.f, -0.5f, 25.f)), 0.f, 1e-4f);
    EXPECT_EQ(r.player->SavedPos2, r.player->SavedPos);
    EXPECT_NEAR(r.player->SavedRot.y, 30.f, 1e-3f);
    EXPECT_EQ(r.player->SavedRot2, r.player->SavedRot);

    r.race.Volume("Wall", r.Ahead());
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->IsPending("Respawn"); }, 1.f));
    ASSERT_TRUE(RunUntilDone(r.race, r.player, "Respawn"));
    EXPECT_NEAR(glm::distance(r.Runner().Position(), Vec3(4.f, 3.5f, 25.f)), 0.f, 1e-3f);
    EXPECT_NEAR(Engine::YawDegrees(r.Runner().Rotation()), 30.f, 1e-3f);
}

TEST(PlayerTileFloor, GettingUpMovesBackFifteenAlongTheFacing) {
    Racing r({}, {.euler = {0.f, 90.f, 0.f}});
    // Same centre as the ball but twice its size, so the runner is already on the tile floor when
    // the ball knocks it down.
    r.race.Volume("TileFloor", r.Ahead(3.f), Vec3(4.f));
    r.race.Volume("Ball", r.Ahead(3.f), Vec3(2.f));
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->ControlDisabled; }, 1.f));
    EXPECT_TRUE(r.player->TileFloor);
    const Vec3 downAt = r.Runner().Position();
    ASSERT_TRUE(RunUntilDone(r.race, r.player, "Restart"));
    // Facing +X: up 4, back 15 along −X.
    EXPECT_NEAR(glm::distance(r.Runner().Position(), downAt + Vec3(-15.f, 4.f, 0.f)), 0.f, 1e-3f);
    EXPECT_FALSE(r.player->TileFloor);
}

TEST(PlayerTileFloor, ReappearingFacesThePointAimedAtAndMovesBackTen) {
    // The point's −90 degrees differ from the runner's own facing and from the unsaved 0, so the
    // yaw checked at the end can only have come from the point. At 100 units away it is not
    // reached before the crash.
    Racing r({.pathPoints = {{0.f, 0.f, 100.f}}, .pathEulers = {{0.f, -90.f, 0.f}}});
    // Big enough to hold the crashed runner while it slides on and falls until it reappears.
    r.race.Volume("TileFloor", r.Runner().Position(), Vec3(100.f));
    r.race.Volume("Wall", r.Ahead(3.f), Vec3(2.f));
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->IsPending("Respawn"); }, 1.f));
    ASSERT_TRUE(RunUntilDone(r.race, r.player, "Respawn"));
    // From (0, 3.5, 0) turned to face −X (point 0's rotation), then 10 back along it: +X.
    EXPECT_NEAR(glm::distance(r.Runner().Position(), Vec3(10.f, 3.5f, 0.f)), 0.f, 1e-3f);
    EXPECT_NEAR(Engine::YawDegrees(r.Runner().Rotation()), -90.f, 1e-3f);
    EXPECT_FALSE(r.player->TileFloor);
}

// -- progress ---------------------------------------------------------------------------------------------------

TEST(PlayerProgress, CheckPointsMoveProgressForwardOnlyAndCountWhileStarred) {
    // The points start 300 units off, far beyond the 7 at which one counts as reached, so only the
    // checkpoints can move PathPointNo in this test.
    Racing r({.pathPoints = {{0.f, 0.f, 300.f}, {0.f, 0.f, 310.f}, {0.f, 0.f, 320.f}, {0.f, 0.f, 330.f}}});
    r.player->Starred = true;
    // The higher number comes first on purpose: the runner meets 2 and then 1, and the second must
    // not take its progress back.
    r.race.CheckPoint(2, r.Ahead(3.f), Vec3(2.f));
    r.race.CheckPoint(1, r.Ahead(8.f), Vec3(2.f));
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->PathPointNo == 2; }, 1.f));
    r.race.RunFor(1.f);
    EXPECT_GT(r.Runner().Position().z, 8.f) << "it ran through the second checkpoint";
    EXPECT_EQ(r.player->PathPointNo, 2);
}

TEST(PlayerProgress, ReachingTheLastPointStopsTheRunnerForGood) {
    Racing r({.pathPoints = {{0.f, 0.f, 10.f}, {0.f, 0.f, 20.f}}});
    // With two points, 2 is one past the last index, meaning the course is done. The stop is
    // checked a frame later, after the Step below.
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->PathPointNo == 2; }, 3.f));
    r.race.Step();
    EXPECT_FALSE(r.player->Started);
    EXPECT_TRUE(r.player->ControlDisabled);
    EXPECT_TRUE(r.player->Starred);
    const Vec3 stoppedAt = r.Runner().Position();
    r.race.Press();
    r.race.RunFor(3.f);
    EXPECT_NEAR(glm::distance(r.Runner().Position(), stoppedAt), 0.f, 1e-3f);
    EXPECT_FALSE(r.player->Started);
}

TEST(PlayerProgress, PathPointsAdvanceOnePerFrameWithinSevenUnits) {
    // Point 1 is already within 7 units when point 0 is reached: it still counts only in the next frame.
    Racing r({.pathPoints = {{0.f, 0.f, 10.f}, {0.f, 0.f, 8.f}, {0.f, 0.f, 500.f}}});
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->PathPointNo == 1; }, 2.f));
    // Point 0 at z = 10 counts from 7 units away, so at z = 3. The tolerance covers the distance
    // run in a frame. Point 1 at z = 8 is then only 5 units off and could have counted at once.
    EXPECT_NEAR(r.Runner().Position().z, 3.f, 0.25f);
    r.race.Step();
    EXPECT_EQ(r.player->PathPointNo, 2);
    r.race.Step(10);
    // Ten more frames change nothing, as the next point is at z = 500.
    EXPECT_EQ(r.player->PathPointNo, 2);
}

TEST(PlayerPusher, PushesAlongItsRightAxisAtTwoUnitsPerSecond) {
    // With no speed of its own the runner moves only by the push, so the distance covered can be
    // compared directly with 2 units per second over one second.
    Racing r({}, {.speed = 0.f});
    SceneObject* pusher = r.race.Volume("Pusher", r.Runner().Position(), Vec3(20.f));
    pusher->SetEuler({0.f, 90.f, 0.f}); // right axis: −Z
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->Pushed; }, 1.f));
    const Vec3 from = r.Runner().Position();
    r.race.RunFor(1.f);
    const Vec3 moved = r.Runner().Position() - from;
    EXPECT_NEAR(moved.z, -2.f, 0.1f);
    EXPECT_NEAR(moved.x, 0.f, 1e-3f);
    EXPECT_EQ(r.player->Pusher.Get(), pusher);
}

TEST(PlayerLooks, StarMaterialTogglesTheThreeRenderers) {
    Racing r;
    Engine::MeshRenderer* rend1 = r.player->Rend1.Get();
    Engine::MeshRenderer* rend2 = r.player->Rend2.Get();
    Engine::MeshRenderer* bag = r.player->BackPack.Get();
    // Colours are copied before the first toggle. The second toggle has to give each renderer its
    // own colour back, not one shared by all three.
    const Engine::Color c1 = rend1->Colour(), c2 = rend2->Colour(), c3 = bag->Colour();
    r.player->StarMaterial();
    EXPECT_TRUE(r.player->StarMated);
    for (auto* rend : {rend1, rend2, bag})
        EXPECT_EQ(rend->Colour(), r.player->StarMat);
    r.player->StarMaterial();
    EXPECT_FALSE(r.player->StarMated);
    EXPECT_EQ(rend1->Colour(), c1);
    EXPECT_EQ(rend2->Colour(), c2);
    EXPECT_EQ(bag->Colour(), c3);
}

TEST(PlayerLooks, RunAnimationComesBackWhenThePowerUpGoes) {
    Racing r({}, {.extraStates = {"flying jetpack"}});
    SceneObject* powerUp = r.race.AttachPowerUp(r.Runner());
    // Lets the player notice the attached power-up, which sets AnimationHelper. Only after that
    // can its removal count as a change that brings the run animation back.
    r.race.Step();
    EXPECT_TRUE(r.player->AnimationHelper);
    r.Model()->Get<Engine::Animator>()->Play("flying jetpack");
    r.race.world->Destroy(powerUp);
    // Allows a frame for the power-up to go and another for the player to see that it is gone.
    r.race.Step(2);
    EXPECT_FALSE(r.player->AnimationHelper);
    EXPECT_EQ(RaceWorld::State(r.Model()), "metarig|Run");
}

} // namespace

namespace {

// Without templates a water hit can make neither ragdoll nor splash. It must still take control
// away, warn once for each by object and field name, and recover in the usual time.
TEST(PlayerMissingParts, HitsWithoutTemplatesWarnByNameAndRaceOn) {
    Engine::LogCapture log;
    Racing r({}, {.withTemplates = false});
    r.race.Volume("Water", r.Ahead());
    ASSERT_TRUE(r.race.RunUntil([&] { return r.player->ControlDisabled; }, 1.f));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::WARNING, "Player 'Runner': Ragdoll: no template set"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::WARNING, "Player 'Runner': WaterFX: no template set"));
    EXPECT_EQ(r.player->RagdollObj.Get(), nullptr);
    // Covers the 0.5 s until water's Respawn, so control must be back although there was no
    // ragdoll to remove.
    r.race.RunFor(0.7f);
    EXPECT_FALSE(r.player->ControlDisabled);
    EXPECT_TRUE(r.player->Started);
}

} // namespace
