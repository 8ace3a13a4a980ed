// The power-ups a runner holds, through the real frame loop and physics: the jetpack's timeline, landing, fall
// and early touch; a jetpack replaced in the air; the trampoline's jump and landing; the shield against bullets
// and its end; the star's material, trail, knock-down, extension and early end.

#include "game/powerups/PowerUpWorld.h"

#include "game/powerups/BoostCtrl.h"
#include "game/powerups/Bullet.h"
#include "game/powerups/FollowGO.h"
#include "game/powerups/JetpackCtrl.h"
#include "game/powerups/PickUp.h"
#include "game/powerups/ShieldCtrl.h"
#include "game/powerups/StarCtrl.h"
#include "game/powerups/TrampolineCtrl.h"
#include "game/race/RunnerBody.h"

#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace RaceTest;
using Engine::RigidBodyConstraints;

// Compares whole messages, not parts of them, so a search for "6" is not satisfied by a longer
// line that merely contains that digit.
bool Logged(const Engine::LogCapture& log, const std::string& text) {
    const auto info = FrameworkTest::Messages(log, Engine::LogLevel::INFO);
    return std::any_of(info.begin(), info.end(), [&](const std::string& m) { return m == text; });
}
RigidBodyConstraints Constraints(const SceneObject& o) { return o.Get<Engine::RigidBody>()->Constraints(); }
bool IsTrigger(const SceneObject& o) { return o.Get<Engine::BoxCollider>()->IsTrigger(); }

/// A player's runner standing still (speed 0) at the origin, its first frame run, with a power-up taken from a
/// pick-up laid against it; `attachedAt` is the game time of the first frame that saw the copy.
struct Holding {
    // Runs one frame before laying the pick-up, because the runner counts its own children in that
    // frame and Held() depends on the count. A name that matches none of the branches lays
    // nothing, and the wait then ends at its 1 s limit with nothing held.
    explicit Holding(const std::string& templateName, float speed = 0.f) {
        player = race.AddPlayer({.speed = speed,
                                 .extraStates = {"flying jetpack", "metarig|Run with Rifle", "metarig|Run with bazooka",
                                                 "run with hammer"}});
        race.Step();
        runner = &player->Object();
        if (templateName == "Jetpack") race.PickUpFor<Jetpack>(*runner, templateName);
        if (templateName == "Trampoline") race.PickUpFor<Trampoline>(*runner, templateName);
        if (templateName == "Shield") race.PickUpFor<Shield>(*runner, templateName);
        if (templateName == "StarMode") race.PickUpFor<Star>(*runner, templateName);
        if (templateName == "Boost") race.PickUpFor<Boost>(*runner, templateName);
        race.RunUntil([&] { return Held() != nullptr; }, 1.f);
        attachedAt = race.Now();
    }
    // Whatever sits beyond the runner's own StartChildCount children is taken to be the power-up.
    // It is null once the power-up has gone, so tests that expect one check for null first.
    SceneObject* Held() const { return PowerUpWorld::Held(*runner, player->StartChildCount); }
    /// Runs until `seconds` after the attachment.
    void At(double seconds) { race.RunUntil(attachedAt + seconds); }

    // Declared before race, so it is constructed first and destroyed last, and capturing is
    // already on while the world is set up and the pick-up is taken.
    Engine::LogCapture log;
    PowerUpWorld race;
    Player* player = nullptr;
    SceneObject* runner = nullptr;
    double attachedAt = 0.0;
};

// -- jetpack -----------------------------------------------------------------------------------------------------

TEST(Jetpack, FliesSixSecondsClimbingOnlyInItsFirstAndPushingOnlyBeforeGoingDown) {
    // The runner's own speed is 0 here, so the forward travel measured below comes from the
    // jetpack.
    Holding h("Jetpack");
    const Vec3 start = h.runner->Position();
    h.At(0.05);
    EXPECT_EQ(Constraints(*h.runner), RigidBodyConstraints::FREEZE_ALL);
    EXPECT_TRUE(IsTrigger(*h.runner));
    EXPECT_TRUE(h.player->Starred);
    EXPECT_TRUE(h.player->Jetpacked);
    EXPECT_TRUE(h.runner->Child(1)->ActiveSelf()) << "the gauge shows";
    EXPECT_TRUE(Logged(h.log, "6"));
    // The animation follows a little after the attachment: not yet at 0.05 s, but playing by 0.15
    // s.
    EXPECT_NE(RaceWorld::State(h.runner->Child(0)), "flying jetpack");
    h.At(0.15);
    EXPECT_EQ(RaceWorld::State(h.runner->Child(0)), "flying jetpack");

    h.At(1.1);
    const Vec3 climbed = h.runner->Position();
    // The climb is about 10 units in the first second. The sample at 1.1 s is taken after it has
    // finished, so it can serve as the cruising height below.
    EXPECT_NEAR(climbed.y - start.y, 10.f, 0.6f);
    h.At(4.9);
    const Vec3 cruised = h.runner->Position();
    EXPECT_NEAR(cruised.y, climbed.y, 1e-3f) << "no climb after the first second";
    // From 1.1 s to 4.9 s is 3.8 s, so 6 units/s gives 22.8 units, within 0.5.
    EXPECT_NEAR(cruised.z - climbed.z, 6.f * 3.8f, 0.5f) << "6 units/s forward before going down";
    h.At(5.05);
    EXPECT_TRUE(h.Held()->Get<JetpackCtrl>()->GoingDown);
    h.At(5.5);
    const Vec3 down = h.runner->Position();
    EXPECT_NEAR(down.z, h.runner->Position().z, 1e-3f);
    EXPECT_LT(down.y, cruised.y - 3.f);
    // The push stops around 5 s, so only the short stretch after the 4.9 s sample adds distance,
    // about 0.6 to 0.9 units. Pushing on until 5.5 s would add 3.6 and fail.
    EXPECT_NEAR(down.z - cruised.z, 6.f * 0.15f, 0.4f) << "no forward bonus while going down";
}

// One way for a flight to end. The course is changed while the runner is in the air, and falls and
// line give the outcome and the reason expected in the log.
struct JetpackEnd {
    const char* name;
    /// done to the course while the runner flies (at 2 s)
    std::function<void(PowerUpWorld&)> meanwhile;
    bool falls;
    const char* line;
};
// GoogleTest finds this overload through the type's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const JetpackEnd& c, std::ostream* os) { *os << c.name; }
class JetpackEnds : public ::testing::TestWithParam<JetpackEnd> {};

TEST_P(JetpackEnds, LandsOnGroundOrFallsAndRespawns) {
    const JetpackEnd& c = GetParam();
    Holding h("Jetpack");
    // Set by hand so that the check after a fall can tell that the jetpack's end cleared it, and
    // the check after a landing that it was left alone.
    h.player->Started = true;
    h.At(2.0);
    c.meanwhile(h.race);
    // Past the full 6 s of flight, with a margin for the ending to be carried out.
    h.At(6.3);
    EXPECT_EQ(h.Held(), nullptr) << "the jetpack has ended";
    EXPECT_FALSE(h.player->Jetpacked);
    EXPECT_TRUE(Logged(h.log, std::string("Power-up: Jetpack of Player 'Runner' ended (") + c.line + ")"));
    // A fall frees the body completely but keeps the collider a trigger and the runner starred
    // until the pending respawn. A landing undoes the flight state at once and leaves the race
    // running.
    if (c.falls) {
        EXPECT_EQ(Constraints(*h.runner), RigidBodyConstraints::NONE);
        EXPECT_TRUE(IsTrigger(*h.runner)) << "it drops through the course";
        EXPECT_FALSE(h.player->Started);
        EXPECT_TRUE(h.player->Starred);
        EXPECT_TRUE(h.player->IsPending("Respawn"));
        EXPECT_EQ(RaceWorld::State(h.runner->Child(0)), "metarig|Death");
    } else {
        EXPECT_EQ(Constraints(*h.runner), RigidBodyConstraints::FREEZE_ROTATION);
        EXPECT_FALSE(IsTrigger(*h.runner));
        EXPECT_FALSE(h.player->Starred);
        EXPECT_TRUE(h.player->Started);
        EXPECT_FALSE(h.player->IsPending("Respawn"));
    }
}

// The last case keeps the floor in place and changes only its tag, which shows that the tag, not
// just the presence of something below, decides between landing and falling.
INSTANTIATE_TEST_SUITE_P(
    Jetpack, JetpackEnds,
    ::testing::Values(JetpackEnd{"OverGroundItLands", [](PowerUpWorld&) {}, false, "landed"},
                      JetpackEnd{"OverAGapItFalls", [](PowerUpWorld& race) { race.world->Destroy(race.floor); }, true,
                                 "fell"},
                      JetpackEnd{"OverUntaggedGroundItFalls",
                                 [](PowerUpWorld& race) { race.floor->SetTag("Untagged"); }, true, "fell"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Jetpack, LandingAfterGoingDownEndsItAtOnceButAnEarlyTouchOnlyGrounds) {
    Holding h("Jetpack");
    // A ledge of "Ground" that the runner's feet brush at 1–2 s: grounded, not ended.
    h.race.Load([&](Engine::World& w) {
        SceneObject* ledge = RaceWorld::Box(w, "Ledge", {0.f, 9.0f, 0.f}, {6.f, 0.6f, 60.f}, false);
        ledge->SetTag("Ground");
    });
    h.At(1.5);
    ASSERT_NE(h.Held(), nullptr);
    // Touching the ledge sets Grounded while the copy stays attached, so the flag alone must not
    // be read as the end of the flight.
    EXPECT_TRUE(h.Held()->Get<JetpackCtrl>()->Grounded);
    h.At(4.0);
    ASSERT_NE(h.Held(), nullptr) << "touching ground before going down does not end it";
    // After going down, the first touch of the floor ends it before its 6 s.
    EXPECT_TRUE(h.race.RunUntil([&] { return h.Held() == nullptr; }, 2.5f));
    // The bound lies just under 6 s, so running out the full flight time cannot pass for an end by
    // touch.
    EXPECT_LT(h.race.Now() - h.attachedAt, 5.999);
    EXPECT_TRUE(Logged(h.log, "Power-up: Jetpack of Player 'Runner' ended (landed)"));
}

TEST(Jetpack, ReplacedInTheAirItDropsItsRunnerButKeepsTheNewPowerUp) {
    Holding h("Jetpack");
    h.player->Started = true;
    h.At(2.0);
    // In the air the runner's collider is a trigger, so a pick-up's collision comes straight from the hook here.
    Boost* boost = h.race.PickUp<Boost>("Boost", h.runner->Position() + Vec3(0.f, 0.f, 3.f));
    // Only otherObject is filled in, naming the runner as the one that touched the pick-up.
    Engine::Contact touch;
    touch.otherObject = h.runner;
    boost->OnCollisionEnter(touch);
    h.race.Step(2);
    SceneObject* held = h.Held();
    // The old jetpack ends after its successor is attached, so its clean-up must drop the runner
    // without removing the new child.
    ASSERT_NE(held, nullptr) << "the new power-up stays";
    EXPECT_NE(held->Get<BoostCtrl>(), nullptr);
    EXPECT_TRUE(h.player->IsPending("Respawn")) << "the jetpack ended in the air";
    EXPECT_TRUE(Logged(h.log, "Power-up: Jetpack of Player 'Runner' ended (replaced, fell)"));
}

// -- trampoline ----------------------------------------------------------------------------------------------------

TEST(TrampolineJump, ThrowsAlongTheMarkerThenFreezesOnLandingGroundAndStays) {
    Holding h("Trampoline");
    // The trailing space matters: this is a different tag from "Ground", and it is the one the
    // trampoline takes for landing ground. The next test leaves the floor as "Ground" to get the
    // other ending.
    h.race.floor->SetTag("Ground ");
    // Counted after the pick-up was taken, so the comparison at the end covers the jump and the
    // landing.
    const int before = h.race.services.haptics->Count(Engine::HapticKind::LIGHT_IMPACT);
    TrampolineCtrl* ctrl = h.Held()->Get<TrampolineCtrl>();
    h.At(0.15);
    EXPECT_FALSE(ctrl->Jumped);
    EXPECT_TRUE(h.Held()->Child(0)->ActiveSelf()) << "the aiming marker shows";
    h.At(0.25);
    // The checks at 0.15 s and 0.25 s bracket the jump, which therefore comes about 0.2 s after
    // the attachment.
    EXPECT_TRUE(ctrl->Jumped);
    EXPECT_FALSE(h.Held()->Child(0)->ActiveSelf()) << "the marker hides at the jump";
    const Vec3 v = h.runner->Get<Engine::RigidBody>()->Velocity();
    EXPECT_GT(v.y, 5.f);
    EXPECT_GT(v.z, 5.f) << "along the marker's forward axis";
    EXPECT_EQ(Constraints(*h.runner), RigidBodyConstraints::FREEZE_ROTATION);
    EXPECT_TRUE(h.race.RunUntil([&] { return Constraints(*h.runner) == RigidBodyConstraints::FREEZE_ALL; }, 3.f))
        << "landing on \"Ground \" freezes the body";
    // Freezing by timeout would come only about 4.2 s after the attachment, so a freeze before 4 s
    // must come from the landing.
    EXPECT_LT(h.race.Now() - h.attachedAt, 4.0);
    h.At(6.0);
    EXPECT_NE(h.Held(), nullptr) << "the trampoline never removes itself";
    EXPECT_EQ(Constraints(*h.runner), RigidBodyConstraints::FREEZE_ALL);
    EXPECT_EQ(h.race.services.haptics->Count(Engine::HapticKind::LIGHT_IMPACT), before) << "no haptic";
}

TEST(TrampolineJump, WithoutLandingGroundItFreezesFourSecondsAfterTheJump) {
    Holding h("Trampoline"); // the floor is tagged "Ground", not "Ground "
    h.At(3.0);
    EXPECT_EQ(Constraints(*h.runner), RigidBodyConstraints::FREEZE_ROTATION);
    // A jump at about 0.2 s plus 4 s gives 4.2 s, so 4.25 s is just after the timed freeze.
    h.At(4.25);
    EXPECT_EQ(Constraints(*h.runner), RigidBodyConstraints::FREEZE_ALL);
}

// -- shield --------------------------------------------------------------------------------------------------------

TEST(ShieldBubble, DestroysBulletsProtectsItsRunnerAndGoesWithItsRootAfterFiveSeconds) {
    Holding h("Shield");
    h.player->Started = true;
    EXPECT_TRUE(h.player->Shielded);
    SceneObject* root = h.Held();
    // A bullet of someone else's flies into the bubble.
    SceneObject* shooter = nullptr;
    // The bullet gets a separate object as its Parent, so it does not count as the runner's own
    // shot.
    h.race.Load([&](Engine::World& w) { shooter = w.CreateObject("Shooter"); });
    SceneObject* shot = Engine::Instantiate(*h.race.world, h.race.Template("RifleBullet"), {0.f, 0.3f, -6.f},
                                            Engine::Quat(1.f, 0.f, 0.f, 0.f));
    shot->Get<Bullet>()->Parent = shooter->Handle();
    // The reference turns false once the object is destroyed, where a plain pointer would dangle.
    // The root of the shield is watched the same way below.
    const Engine::Ref<SceneObject> bullet = shot->Handle();
    h.race.Step(30);
    EXPECT_FALSE(bullet) << "the bubble destroyed the bullet";
    EXPECT_FALSE(h.player->ControlDisabled) << "not knocked down";

    const Engine::Ref<SceneObject> rootRef = root->Handle();
    // The samples at 4.9 s and 5.1 s bracket the 5 s life of the shield.
    h.At(4.9);
    EXPECT_TRUE(rootRef);
    h.At(5.1);
    EXPECT_FALSE(rootRef) << "the attached root goes with the shield";
    EXPECT_FALSE(h.player->Shielded);
    // Back to the runner's own children, so no part of the shield is left attached.
    EXPECT_EQ(h.runner->ChildCount(), h.player->StartChildCount);
    EXPECT_TRUE(Logged(h.log, "Power-up: Shield of Player 'Runner' ended (timed out)"));
}

TEST(ShieldBubble, ReplacedByANewShieldItsRunnerStaysShielded) {
    Holding h("Shield");
    h.At(1.0);
    h.race.PickUpFor<Shield>(*h.runner, "Shield");
    h.race.Step(3);
    // The old shield's end must not clear the flag the new one relies on, although both belong to
    // the same runner.
    EXPECT_TRUE(h.player->Shielded);
    EXPECT_TRUE(Logged(h.log, "Power-up: Shield of Player 'Runner' ended (replaced)"));
}

// -- star ----------------------------------------------------------------------------------------------------------

/// How often the star material was put on Rend1: count the changes of its colour.
struct ColourWatch {
    // Takes the colour at construction as its starting point. The star material is already on by
    // then, so putting it on is not counted.
    explicit ColourWatch(const Player& p) : renderer(p.Rend1.Get()), last(renderer->Colour()) {}
    void Look() {
        // Compares with the previous look only, so Look() has to run after every step: a change
        // that is undone between two looks goes unseen.
        if (renderer->Colour() != last) ++changes;
        last = renderer->Colour();
    }
    Engine::MeshRenderer* renderer;
    Engine::Color last;
    int changes = 0;
};

TEST(StarMode, GlowsTrailsAndStarsForFiveSecondsTogglingTheMaterialTwice) {
    // The runner moves at speed 5, so a trail that stayed where it was created would soon be more
    // than 0.5 units away.
    Holding h("StarMode", 5.f);
    h.player->Started = true;
    ColourWatch colour(*h.player);
    // The runner's own colour, kept to check that the star gives it back at its end.
    const Engine::Color own = h.player->Mat1;
    EXPECT_TRUE(h.player->Starred);
    EXPECT_TRUE(h.player->StarMated);
    EXPECT_TRUE(IsTrigger(*h.runner));
    EXPECT_TRUE(h.runner->Child(2)->ActiveSelf()) << "the star effect";
    StarCtrl* ctrl = h.Held()->Get<StarCtrl>();
    ASSERT_TRUE(ctrl->TrailObj);
    const Engine::Ref<SceneObject> trail = ctrl->TrailObj;
    for (int i = 0; i < 300; ++i) {
        h.race.Step();
        colour.Look();
        // The star may end inside this loop, and then the trail or the held copy is gone and there
        // is nothing to compare.
        if (trail && h.Held()) {
            EXPECT_NEAR(glm::distance(trail->Position(), h.Held()->Position()), 0.f, 0.5f) << "the trail follows";
        }
    }
    h.At(5.1);
    colour.Look();
    EXPECT_EQ(h.Held(), nullptr);
    EXPECT_FALSE(trail);
    EXPECT_FALSE(h.player->Starred);
    EXPECT_FALSE(h.player->StarMated);
    EXPECT_EQ(h.player->Rend1->Colour(), own);
    EXPECT_FALSE(h.runner->Child(2)->ActiveSelf());
    EXPECT_FALSE(IsTrigger(*h.runner));
    EXPECT_EQ(colour.changes, 1) << "only the toggle back happened after the start";
}

TEST(StarMode, ACollectedStarObjStartsTheFiveSecondsAgain) {
    Holding h("StarMode");
    h.At(4.0);
    h.race.Load([&](Engine::World& w) {
        SceneObject* extra = RaceWorld::Box(w, "Star Obj", h.runner->Position(), Vec3(1.f), true);
        extra->SetTag("StarObj");
    });
    h.At(4.2);
    EXPECT_TRUE(h.race.world->FindAllWithTag("StarObj").empty()) << "collected";
    // Without the extension the star would end at 5 s. Collected shortly after 4 s, the StarObj
    // moves the end to a little over 9 s, between the samples at 8.8 s and 9.3 s.
    h.At(8.8);
    EXPECT_NE(h.Held(), nullptr) << "still on";
    h.At(9.3);
    EXPECT_EQ(h.Held(), nullptr) << "gone 5 s after the StarObj";
    EXPECT_FALSE(h.player->Starred);
}

TEST(StarMode, EndedEarlyItStillRestoresEverything) {
    Holding h("StarMode");
    h.At(1.0);
    // Taken before the drop, since the controller that holds the trail goes with the power-up.
    const Engine::Ref<SceneObject> trail = h.Held()->Get<StarCtrl>()->TrailObj;
    // A hit drops it (the runner's knock-down).
    RunnerBody::DropPowerUp(*h.runner, h.player->StartChildCount);
    // Ending at about 1 s instead of 5 s must still run the whole clean-up: trail, material, star
    // flag and trigger.
    h.race.Step(2);
    EXPECT_EQ(h.Held(), nullptr);
    EXPECT_FALSE(trail);
    EXPECT_FALSE(h.player->StarMated);
    EXPECT_FALSE(h.player->Starred);
    EXPECT_FALSE(IsTrigger(*h.runner));
    EXPECT_TRUE(Logged(h.log, "Power-up: Star of Player 'Runner' ended (knocked off)"));
}

TEST(StarMode, ReplacedInTheFrameItWasAttachedItLeavesNoStarMaterial) {
    PowerUpWorld race;
    Player* player = race.AddPlayer();
    race.Step();
    // Two pick-ups touched in the same step: the star first, then a boost that replaces it at once.
    race.PickUp<Star>("StarMode", player->Object().Position() + Vec3(0.f, 0.f, 0.95f));
    race.PickUp<Boost>("Boost", player->Object().Position() + Vec3(0.f, 0.f, -0.95f));
    race.Step(5);
    EXPECT_FALSE(player->StarMated);
    // The star's end must give the runner back its own colour even though it was replaced right
    // after being attached. A toggle run out of turn would leave the star material on for good.
    EXPECT_EQ(player->Rend1->Colour(), player->Mat1);
    EXPECT_FALSE(player->Starred);
    SceneObject* held = PowerUpWorld::Held(player->Object(), player->StartChildCount);
    ASSERT_NE(held, nullptr);
    // Exactly one child more than its own, so the star and the boost are not both attached.
    EXPECT_EQ(player->Object().ChildCount(), player->StartChildCount + 1);
}

TEST(StarMode, ItsVolumeKnocksDownAnotherRunnerButNotItsOwn) {
    PowerUpWorld race;
    Player* player = race.AddPlayer();
    // Starts 6 units to the side, out of the star's reach while the player takes the pick-up.
    Opponent* ai = AddAI(race, {.position = {6.f, 0.f, 0.f}});
    race.Step();
    race.PickUpFor<Star>(player->Object(), "StarMode");
    race.Step(3);
    ai->Started = true;
    // Moved next to the player only after the star is attached, so what it meets is the star's
    // volume.
    ai->Object().SetPosition({1.f, 0.f, 0.f});
    race.Step(3);
    EXPECT_TRUE(State(ai)->Helper) << "thrown by the star";
    // The same volume surrounds its own runner, who must keep control.
    EXPECT_FALSE(player->ControlDisabled);
}

} // namespace
