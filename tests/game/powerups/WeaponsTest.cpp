// The weapons through the real frame loop and physics: the hammer taken once and its head, the rifle's shot
// frames and projectiles, the missile's arming, lock, pass-through and blast, and height keeping.

#include "game/powerups/PowerUpWorld.h"

#include "game/powerups/BazookaBullet.h"
#include "game/powerups/BoostCtrl.h"
#include "game/powerups/Bullet.h"
#include "game/powerups/BulletHeightCtrl.h"
#include "game/powerups/BulletSpawner.h"

#include "engine/physics/SphereCollider.h"
#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace RaceTest;
using Engine::RigidBodyConstraints;

// Compares whole messages, not substrings: an INFO line with the expected text plus a suffix does
// not count, so the wording in the tests must match the log exactly.
bool Logged(const Engine::LogCapture& log, const std::string& text) {
    const auto info = FrameworkTest::Messages(log, Engine::LogLevel::INFO);
    return std::any_of(info.begin(), info.end(), [&](const std::string& m) { return m == text; });
}

// -- hammer --------------------------------------------------------------------------------------------------------

/// A hammer lying under a group of two ("Spot": the hammer, then a hidden sign): hammer (HammerCtrl, solid box,
/// kinematic body) → model (Animator with "HammerHitting") → head (trigger box).
HammerCtrl* LayHammer(PowerUpWorld& race, const Vec3& at) {
    // Filled in by the Load callback and read after it. The objects are built by hand, not from a
    // template, since the tests need the hammer's siblings and children in a known order.
    HammerCtrl* ctrl = nullptr;
    race.Load([&](Engine::World& w) {
        SceneObject* spot = w.CreateObject("Spot");
        SceneObject* hammer = RaceWorld::Box(w, "Hammer", at, Vec3(1.f), false, spot);
        hammer->AddBehaviour<Engine::RigidBody>()->SetKinematic(true);
        ctrl = hammer->AddBehaviour<HammerCtrl>();
        // Set inside the Load callback, together with the rest of the tree, so the fields hold
        // their values before the behaviour's first hook reads them.
        ctrl->SpeedMultiplier = 1.5f;
        ctrl->HitFX = race.Template("HitFX");
        SceneObject* glow = w.CreateObject("Glow", hammer);
        ctrl->UncollectedEffect = glow->Handle();
        SceneObject* model = w.CreateObject("Model", hammer);
        // Glow was created first and would be child 0. Moving Model to the front makes Child(0) of
        // the hammer the animated model and Child(0)->Child(0) the head, the path the test
        // follows.
        model->SetSiblingIndex(0);
        model->AddBehaviour<Engine::Animator>()->AddState(Engine::AnimatorState{.name = "HammerHitting"});
        SceneObject* head = RaceWorld::Box(w, "Head", at + Vec3(0.f, 0.f, 1.2f), Vec3(1.5f), true, model);
        (void)head;
        // Created after the hammer, so it is child 1 of the spot. Once the hammer moves under its
        // runner the sign becomes child 0, which is where the test looks for it.
        SceneObject* sign = w.CreateObject("Sign", spot);
        sign->SetActive(false);
    });
    return ctrl;
}

// Follows one hammer through its life in three stages: the pick-up and everything it changes, a
// second runner put onto the head, and the time-out. The stages build on each other, so their
// order matters.
TEST(Hammer, TakenOnceItRidesAboveItsRunnerAndFlattensOthersForEightSeconds) {
    // Declared before the world, so it also captures what is logged while the world is built and
    // outlives it.
    Engine::LogCapture log;
    PowerUpWorld race;
    Player* player = race.AddPlayer({.speed = 0.f, .extraStates = {"run with hammer"}});
    Opponent* ai = AddAI(race, {.position = {10.f, 0.f, 0.f}});
    race.Step();
    // Uses the same 0.95 units ahead as PickUpFor. The player's speed is 0, so this distance alone
    // decides that they touch.
    HammerCtrl* hammer = LayHammer(race, player->Object().Position() + Vec3(0.f, 0.f, 0.95f));
    // The parent and the glow handle are fetched before the steps, because the pick-up changes the
    // hammer's parent and destroys the glow.
    SceneObject* spot = hammer->Object().Parent();
    const Engine::Ref<SceneObject> glow = hammer->UncollectedEffect;
    race.Step(3);

    // An ASSERT, as the lines below walk the hammer's parent and children and make sense only
    // after a pick-up.
    ASSERT_TRUE(hammer->Done);
    EXPECT_EQ(hammer->Object().Parent(), &player->Object());
    EXPECT_TRUE(spot->Child(0)->ActiveSelf()) << "the spot's second child came on";
    // A Ref turns false once its object is destroyed, so this checks that the uncollected effect
    // is gone, not merely hidden.
    EXPECT_FALSE(glow);
    EXPECT_EQ(hammer->Object().Get<Engine::BoxCollider>(), nullptr);
    EXPECT_EQ(hammer->Object().Get<Engine::RigidBody>(), nullptr);
    EXPECT_NEAR(hammer->Object().Position().y - player->Object().Position().y, 1.f, 0.05f);
    SceneObject* head = hammer->Object().Child(0)->Child(0);
    EXPECT_EQ(head->Tag(), "Hammer");
    EXPECT_EQ(RaceWorld::State(player->Object().Child(0)), "run with hammer");
    EXPECT_EQ(RaceWorld::State(hammer->Object().Child(0)), "HammerHitting");
    EXPECT_FALSE(player->ControlDisabled) << "its own head spares its carrier";
    EXPECT_EQ(race.LightImpacts(), 1);
    EXPECT_TRUE(Logged(log, "Power-up: Player 'Runner' took Hammer"));

    // Another runner that touches the taken hammer does not take it; its head flattens it.
    ai->Started = true;
    // Puts the second runner right on the head. It started 10 units to the side, so it had no part
    // in the pick-up checks above.
    ai->Object().SetPosition(head->Position());
    race.Step(3);
    EXPECT_EQ(hammer->Object().Parent(), &player->Object());
    EXPECT_TRUE(State(ai)->Helper) << "flattened";
    EXPECT_EQ(race.Count("HitFX"), 1);

    // The handle is taken while the hammer still exists; after the run below the raw pointer may
    // no longer be used. The hammer has already been held for several frames, so 8 more seconds
    // reach past the end of an eight-second life.
    const Engine::Ref<SceneObject> ref = hammer->Object().Handle();
    race.RunFor(8.f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Logged(log, "Power-up: Hammer of Player 'Runner' ended (timed out)"));
}

TEST(Hammer, ItsCarrierRunsFasterUnlessItIsASmasher) {
    for (const bool smasher : {false, true}) {
        PowerUpWorld race;
        Opponent* ai = AddAI(race, {.speed = 4.f});
        race.Step();
        HammerCtrl* hammer = LayHammer(race, ai->Object().Position() + Vec3(0.f, 0.f, 0.95f));
        // Set after the hammer is laid but before the step in which it is taken, so the pick-up
        // already sees the flag.
        hammer->Smasher = smasher;
        race.Step(3);
        ASSERT_TRUE(hammer->Done);
        // Started only once the hammer is held, so the measured second holds no running without
        // it.
        ai->Started = true;
        const float z = ai->Object().Position().z;
        race.RunFor(1.f);
        // Speed 4 times the multiplier 1.5 gives 6 units in one second, and a smasher leaves it at
        // 4. The tolerance of 0.4 is far below the gap of 2, so the two cases cannot be confused.
        EXPECT_NEAR(ai->Object().Position().z - z, smasher ? 4.f : 6.f, 0.4f) << (smasher ? "smasher" : "hammer");
    }
}

// -- rifle ---------------------------------------------------------------------------------------------------------

TEST(Rifle, FiresOnItsFirstFrameThenAtItsIntervalWithTheOvershootThrownAway) {
    Engine::LogCapture log;
    // 0.125 s frames add up exactly: SpawnTime 0.5 runs below 0 on the 5th frame after a shot.
    PowerUpWorld race({.frameTime = 0.125f});
    Player* player = race.AddPlayer({.speed = 0.f, .extraStates = {"metarig|Run with Rifle"}});
    race.Step();
    const float speed = player->Speed;
    race.PickUpFor<RifleObj>(player->Object(), "Rifle");
    // A projectile is found again in each frame it lives. Its id is remembered here so that it
    // counts as one shot, in the frame it first appears.
    std::set<uint64_t> seen;
    std::vector<int> shotFrames;
    SceneObject* gun = nullptr;
    int firstFrame = -1;
    // 60 frames are 7.5 s. The last shot comes 30 frames after the gun and may live 3 s, 24 more
    // frames, so the loop outlasts both the gun and its projectiles.
    for (int frame = 0; frame < 60; ++frame) {
        race.Step();
        // Looked up only until the gun is found. After that the pointer is just a flag and is not
        // dereferenced, since the gun is destroyed while the loop still runs.
        if (!gun) gun = PowerUpWorld::Held(player->Object(), player->StartChildCount);
        if (gun && firstFrame < 0) firstFrame = frame;
        for (SceneObject* shot : race.world->FindAllWithTag("Bullet")) {
            if (!seen.insert(shot->Id()).second) continue;
            // Counted from the frame the gun appeared, so the result does not depend on how many
            // steps the contact took. If the overshoot of 0.125 s were kept, the timer would
            // restart at 0.375 and the shots would fall on frames 0, 5, 9, 13 instead.
            shotFrames.push_back(frame - firstFrame);
            EXPECT_EQ(shot->Get<Bullet>()->Parent.Get(), &player->Object());
        }
    }
    // Frame 0 attaches it and runs its first frame tick, which fires; then every 5th frame (0.625 s, not 0.5: the
    // frame's overshoot is thrown away); after 4 s (its 33rd frame) it goes.
    EXPECT_EQ(shotFrames, (std::vector<int>{0, 5, 10, 15, 20, 25, 30}));
    // Held returns nullptr when the runner has no child beyond those it counted at the start, so
    // this shows the gun has left the runner.
    EXPECT_EQ(PowerUpWorld::Held(player->Object(), player->StartChildCount), nullptr);
    EXPECT_EQ(player->Speed, speed) << "holding a gun changes nothing in the runner's speed";
    EXPECT_EQ(RaceWorld::State(player->Object().Child(0)), "metarig|Run with Rifle");
    EXPECT_TRUE(Logged(log, "Power-up: Rifle of Player 'Runner' ended (timed out)"));
    EXPECT_TRUE(race.world->FindAllWithTag("Bullet").empty()) << "every projectile lives at most 3 s";
}

TEST(Rifle, AShotLeavesOneUnitAboveTheGunAndKnocksDownTheRunnerAhead) {
    PowerUpWorld race;
    Player* player = race.AddPlayer({.speed = 0.f});
    Opponent* ai = AddAI(race, {.position = {0.f, 0.f, 8.f}});
    race.Step();
    ai->Started = true;
    race.PickUpFor<RifleObj>(player->Object(), "Rifle");
    // Stops in the first frame that has a projectile, before it has gone far, and guards the
    // front() below against an empty list.
    ASSERT_TRUE(race.RunUntil([&] { return !race.world->FindAllWithTag("Bullet").empty(); }, 1.f));
    const SceneObject* shot = race.world->FindAllWithTag("Bullet").front();
    EXPECT_NEAR(shot->Position().y - player->Object().Position().y, 1.f, 0.05f);
    // At 20 units/s the 8 units take about 0.4 s, well within the limit. The bullet's trigger box
    // reaches from 0.2 above its origin to 1.0 below it (centre −0.4, half height 0.6), so a shot
    // one unit up still meets a runner on the ground.
    EXPECT_TRUE(race.RunUntil([&] { return State(ai)->Helper; }, 1.f)) << "shot down";
}

// -- missile -------------------------------------------------------------------------------------------------------

/// A missile fired by `shooter` from `at`, facing +Z.
BazookaBullet* Fire(PowerUpWorld& race, SceneObject* shooter, const Vec3& at) {
    SceneObject* missile =
        Engine::Instantiate(*race.world, race.Template("Missile"), at, Engine::Quat(1.f, 0.f, 0.f, 0.f));
    // Stands in for the spawner, which hands its carrier to each shot. It must be set before the
    // next step, or the missile would fly its first frame without knowing its shooter. A null
    // shooter leaves the reference empty.
    missile->Get<Bullet>()->Parent = shooter ? shooter->Handle() : Engine::Ref<SceneObject>();
    return missile->Get<BazookaBullet>();
}

TEST(Missile, ArmsAfterATenthLocksOnTheLastMatchAndKeepsIt) {
    PowerUpWorld race;
    Player* player = race.AddPlayer({.speed = 0.f});
    Opponent* first = AddAI(race, {.name = "First", .position = {-3.f, 0.f, 20.f}});
    Opponent* last = AddAI(race, {.name = "Last", .position = {3.f, 0.f, 22.f}});
    race.Step();
    BazookaBullet* missile = Fire(race, &player->Object(), {0.f, 1.3f, 0.f});
    race.Step();
    EXPECT_FALSE(missile->Delay);
    // This run and the next bracket the arming time: no lock at the first check, armed and locked
    // at the second. By then the missile has flown only about 2 units of the 20 to the targets.
    race.RunFor(0.09f);
    EXPECT_FALSE(missile->Hitted);
    race.RunFor(0.05f);
    EXPECT_TRUE(missile->Delay);
    ASSERT_TRUE(missile->Hitted);
    // Last is also the farther one, about 22.2 units away against 20.2 for First, so a choice by
    // distance would give the other runner.
    EXPECT_EQ(missile->MissileTarget.Get(), &last->Object()) << "the last match of the query wins";
    (void)first;
    State(last)->Starred = true;
    race.Step(3);
    EXPECT_EQ(missile->MissileTarget.Get(), &last->Object()) << "kept, starred or not";
}

TEST(Missile, ADestroyedTargetDropsTheLock) {
    PowerUpWorld race;
    Opponent* target = AddAI(race, {.position = {0.f, 0.f, 25.f}});
    race.Step();
    BazookaBullet* missile = Fire(race, nullptr, {0.f, 1.3f, 0.f});
    race.RunFor(0.2f);
    ASSERT_TRUE(missile->Hitted);
    race.world->Destroy(&target->Object());
    // Gives the destruction and the missile's own update time to happen. The missile is still some
    // 20 units short of the target's place, so the lock is lost in flight and not by a hit.
    race.Step(3);
    EXPECT_FALSE(missile->Hitted);
    EXPECT_FALSE(missile->MissileTarget);
}

TEST(Missile, PassesThroughItsShooterAndEveryOtherTagButTheFourAndBlastsOnce) {
    Engine::LogCapture log;
    PowerUpWorld race;
    Player* player = race.AddPlayer({.speed = 0.f});
    Opponent* ai = AddAI(race, {.name = "Near", .position = {0.f, 0.f, 8.f}});
    Opponent* starred = AddAI(race, {.name = "Starred", .position = {2.f, 0.f, 9.f}});
    race.Step();
    ai->Started = true;
    State(starred)->Starred = true;
    // An extra collider on the runner: it still goes down once.
    race.Load([&](Engine::World& w) {
        SceneObject* extra = RaceWorld::Box(w, "Extra", ai->Object().Position(), Vec3(0.5f), true, &ai->Object());
        extra->SetTag("Opponent");
    });
    // Volumes of other tags on the way, and the shooter around the launch point.
    for (const char* tag : {"Water", "Bullet", "Star", "CheckPoint", "Pusher", "Wall", "Untagged"})
        race.Volume(tag, {0.f, 1.3f, 3.f}, Vec3(1.f));
    // Flies at about y = 1, through the volumes that span y 0.8 to 1.8 and z 2.5 to 3.5, before it
    // reaches the runner at z = 8.
    BazookaBullet* missile = Fire(race, &player->Object(), player->Object().Position() + Vec3(0.f, 1.f, 0.f));
    const Engine::Ref<SceneObject> ref = missile->Object().Handle();
    SceneObject* explosion = missile->Object().Child(0);
    // Both handles are taken before the flight, because the missile is gone when the checks run
    // and its child could no longer be reached through it.
    const Engine::Ref<SceneObject> explosionRef = explosion->Handle();
    ASSERT_TRUE(race.RunUntil([&] { return !ref; }, 2.f)) << "exploded";
    // 0.3 s at 15 units/s is 4.5 units, past the far side of the volumes at 3.5. A blast at one of
    // them would come after roughly 0.2 s.
    EXPECT_GT(race.Now(), 0.3) << "not at its shooter or the volumes";
    EXPECT_TRUE(State(ai)->Helper);
    EXPECT_EQ(race.Count("Ragdoll"), 1) << "one ragdoll for the runner with two colliders";
    EXPECT_EQ(RaceWorld::State(State(ai)->PlayerSkin.Get()), "metarig|Death");
    EXPECT_TRUE(ai->Object().Get<CustomAIManager>()->IsPending("Restart"));
    EXPECT_FALSE(State(starred)->Helper) << "a starred runner is spared";
    EXPECT_FALSE(player->ControlDisabled);
    EXPECT_EQ(race.Failures(), 0) << "the player was out of the blast";
    // The effect has to leave the missile to outlive it. The ASSERT also guards the raw pointer
    // used on the next line.
    ASSERT_TRUE(explosionRef) << "set free";
    EXPECT_EQ(explosion->Parent(), nullptr);
    // The effect emits for 0.2 s and its particles live 0.3 s, so 2 s leave ample time for it to
    // finish.
    EXPECT_TRUE(race.RunUntil([&] { return !explosionRef; }, 2.f)) << "the explosion goes once played";
}

TEST(Missile, ABlastAroundThePlayerBuzzesEvenWhenThePlayerFiredIt) {
    PowerUpWorld race;
    Player* player = race.AddPlayer({.speed = 0.f});
    Opponent* ai = AddAI(race, {.position = {0.f, 0.f, 2.5f}});
    race.Step();
    player->Started = true;
    Fire(race, &player->Object(), player->Object().Position() + Vec3(0.f, 1.f, 0.f));
    ASSERT_TRUE(race.RunUntil([&] { return State(ai)->Helper; }, 1.f));
    EXPECT_EQ(race.Failures(), 1);
    EXPECT_FALSE(player->ControlDisabled) << "its shooter is not knocked down";
    EXPECT_TRUE(player->Started);
}

// -- height keeping ------------------------------------------------------------------------------------------------

TEST(HeightKeeping, RaisesOverCloseGroundKeepingItsOwnXAndZAndNeverPullsDown) {
    PowerUpWorld race;
    SceneObject* projectile = nullptr;
    race.Load([&](Engine::World& w) {
        projectile = w.CreateObject("Projectile");
        projectile->SetPosition({0.f, 0.f, 0.f});
        SceneObject* keeper = w.CreateObject("Keeper", projectile);
        // If the keeper's own position were written to the projectile, its x would become 0.7; the
        // check on x below would catch that.
        keeper->SetLocalPosition({0.7f, 0.f, 0.f}); // off the projectile's centre
        keeper->AddBehaviour<BulletHeightCtrl>()->Height = 1.f;
    });
    race.Step(2);
    // The floor's top is at −0.5: 0.5 below, closer than 1 → lifted to 0.5, x and z kept.
    EXPECT_NEAR(projectile->Position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(projectile->Position().x, 0.f, 1e-4f);
    EXPECT_NEAR(projectile->Position().z, 0.f, 1e-4f);
    // The ground is now 5.5 below, farther than Height. A keeper that worked in both directions
    // would bring the projectile back to 0.5.
    projectile->SetPosition({0.f, 5.f, 0.f});
    race.Step(2);
    EXPECT_NEAR(projectile->Position().y, 5.f, 1e-3f) << "well above the ground it keeps its height";
}

} // namespace

namespace {

using namespace RaceTest;

// One row of the table: name becomes the test's suffix, so it must be unique and hold only
// characters googletest accepts; gun is the template to pick up, and state the animation expected
// on the model.
struct GunCase {
    const char* name;
    bool player;
    const char* gun;
    const char* state;
};
// googletest finds this by argument lookup and prints the case name in its messages instead of the
// bytes of the struct.
void PrintTo(const GunCase& c, std::ostream* os) { *os << c.name; }
class GunAnimation : public ::testing::TestWithParam<GunCase> {};

TEST_P(GunAnimation, TheCarrierRunsWithItsWeapon) {
    const GunCase& c = GetParam();
    PowerUpWorld race;
    SceneObject* runner = nullptr;
    SceneObject* model = nullptr;
    if (c.player) {
        // The player's model also gets the state the AI uses, so choosing the wrong one would
        // really play it and fail the comparison.
        Player* p = race.AddPlayer(
            {.speed = 0.f,
             .extraStates = {"metarig|Run with Rifle", "metarig|Run with bazooka", "Running with Rifle"}});
        runner = &p->Object();
        model = runner->Child(0);
    } else {
        Opponent* ai = AddAI(race, {});
        race.Load([&](Engine::World&) {
            // AddAI does not give the model this state, so it is added before the first step. The
            // model is reached through PlayerSkin because child 0 of an AI runner is its star
            // effect.
            auto* animator = State(ai)->PlayerSkin->Get<Engine::Animator>();
            animator->AddState(Engine::AnimatorState{.name = "Running with Rifle"});
        });
        runner = &ai->Object();
        model = State(ai)->PlayerSkin.Get();
    }
    race.Step();
    race.PickUpFor<RifleObj>(*runner, c.gun);
    race.Step(3);
    EXPECT_EQ(RaceWorld::State(model), c.state);
}

// The player has a run of its own for each gun, while the AI is expected to play its rifle run
// with the bazooka too.
INSTANTIATE_TEST_SUITE_P(Weapons, GunAnimation,
                         ::testing::Values(GunCase{"PlayerWithRifle", true, "Rifle", "metarig|Run with Rifle"},
                                           GunCase{"PlayerWithBazooka", true, "Bazooka", "metarig|Run with bazooka"},
                                           GunCase{"AIWithBazooka", false, "Bazooka", "Running with Rifle"}),
                         [](const auto& param) { return std::string(param.param.name); });

/// Objects our scenes cannot hold, each warned about by name while play goes on.
TEST(PowerUpWarnings, NameTheObjectThatCannotBeAndGoOn) {
    Engine::LogCapture log;
    PowerUpWorld race;
    race.Load([&](Engine::World& w) {
        // a hammer alone under its parent
        SceneObject* lone = w.CreateObject("Lone Spot");
        RaceWorld::Box(w, "Lone Hammer", {20.f, 0.f, 0.f}, Vec3(1.f), false, lone)
            ->AddBehaviour<HammerCtrl>()
            ->SpeedMultiplier = 1.5f;
        // a projectile without its effect child
        RaceWorld::Box(w, "Bare Shot", {-20.f, 3.f, 0.f}, Vec3(0.2f), true)->AddBehaviour<Bullet>();
        // a boost that would slow its runner down
        w.CreateObject("Slow Boost")->AddBehaviour<BoostCtrl>()->SpeedMultiplier = 0.8f;
    });
    // The objects are only created above; these frames let their hooks run and give the warnings.
    race.Step(2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::WARNING, "HammerCtrl 'Lone Hammer': lies under no parent"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::WARNING, "Bullet 'Bare Shot': no effect as child 0"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::WARNING, "BoostCtrl 'Slow Boost': SpeedMultiplier 0.8 is not above 1"));
}

} // namespace
