// The pick-ups through the real frame loop and physics: each one taken by the player's and by an AI runner, a held
// power-up replaced, one pick-up touched by two runners in the same step, and the info lines a race log reads.

#include "game/powerups/PowerUpWorld.h"

#include "game/powerups/BoostCtrl.h"
#include "game/powerups/BulletSpawner.h"
#include "game/powerups/JetpackCtrl.h"
#include "game/powerups/ShieldCtrl.h"
#include "game/powerups/StarCtrl.h"
#include "game/powerups/TrampolineCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace RaceTest;

/// A runner of either kind at `at`, its first frame run (so it has counted its own children).
struct Runner {
    SceneObject* object = nullptr;
    // How many children the runner had before any pick-up. A child beyond this number is the held
    // power-up.
    int own = 0;
};
// Hides the difference between the two kinds: the child count comes from Player for one and from
// CustomAIManager for the other.
Runner MakeRunner(PowerUpWorld& race, bool player, const Vec3& at) {
    Runner r;
    if (player) {
        r.object = &race.AddPlayer({.position = at})->Object();
    } else {
        r.object = &AddAI(race, {.position = at})->Object();
    }
    // The count is made in the runner's first frame, so it must not be read before this step.
    race.Step();
    r.own = player ? r.object->Get<Player>()->StartChildCount : r.object->Get<CustomAIManager>()->StartChildCount;
    return r;
}

// Matches a whole INFO message, so a changed word or name in the line makes the test fail.
bool Logged(const Engine::LogCapture& log, const std::string& text) {
    const auto info = FrameworkTest::Messages(log, Engine::LogLevel::INFO);
    return std::any_of(info.begin(), info.end(), [&](const std::string& m) { return m == text; });
}

// One pick-up taken by one kind of runner. Both functions work on plain scene objects, so a single
// test body serves pick-ups and controllers of different types.
struct TakeCase {
    const char* name;
    bool player;
    /// the pick-up laid against the runner
    std::function<SceneObject*(PowerUpWorld&, const SceneObject&)> lay;
    /// true when the held copy is the right power-up
    std::function<bool(const SceneObject&)> isHeld;
    // The name used in the log, which may differ from the template's: "StarMode" is logged as
    // "Star".
    const char* kind;
    // Light haptic impacts expected from the taking, 0 for every AI runner and for the player's
    // trampoline and shield.
    int lightImpacts;
};
void PrintTo(const TakeCase& c, std::ostream* os) { *os << c.name; }

// The component type and the template name are given separately because one type can serve several
// templates: RifleObj lays both "Rifle" and "Bazooka". The lambda keeps only the pointer, so the
// name must outlive it, as a string literal does.
template <class P> auto Lay(const char* templateName) {
    return [templateName](PowerUpWorld& race, const SceneObject& runner) {
        return &race.PickUpFor<P>(runner, templateName)->Object();
    };
}
// Searches the children as well, so the controller need not sit on the root of the held copy.
template <class C> auto HasCtrl() {
    return [](const SceneObject& held) { return held.GetInChildren<C>(true) != nullptr; };
}

class PickUpTaken : public ::testing::TestWithParam<TakeCase> {};

TEST_P(PickUpTaken, AttachesItsCopyAsTheLastChildAndGoes) {
    const TakeCase& c = GetParam();
    Engine::LogCapture log;
    PowerUpWorld race;
    const Runner runner = MakeRunner(race, c.player, {0.f, 0.f, 0.f});
    // Kept as a reference because the pick-up destroys itself once taken, and the test checks for
    // that below.
    const Engine::Ref<SceneObject> pickUp = c.lay(race, *runner.object)->Handle();
    race.Step(3);

    SceneObject* held = PowerUpWorld::Held(*runner.object, runner.own);
    ASSERT_NE(held, nullptr) << "nothing attached";
    // Exactly one more child, so the copy was attached once even though the runner stayed against
    // the pick-up for several steps.
    EXPECT_EQ(runner.object->ChildCount(), runner.own + 1);
    EXPECT_TRUE(c.isHeld(*held));
    EXPECT_FALSE(pickUp) << "the pick-up removes itself";
    EXPECT_EQ(race.LightImpacts(), c.lightImpacts);
    const std::string who = std::string(c.player ? "Player 'Runner'" : "AI 'AI'");
    EXPECT_TRUE(Logged(log, "Power-up: " + who + " took " + c.kind)) << "no info line for " << c.kind;
}

// Boost, jetpack, trampoline, shield and star are each taken by both kinds of runner. The two
// weapons share one pick-up type and are split, the rifle to the player and the bazooka to the AI.
INSTANTIATE_TEST_SUITE_P(
    EveryPickUp, PickUpTaken,
    ::testing::Values(
        TakeCase{"BoostByPlayer", true, Lay<Boost>("Boost"), HasCtrl<BoostCtrl>(), "Boost", 1},
        TakeCase{"BoostByAI", false, Lay<Boost>("Boost"), HasCtrl<BoostCtrl>(), "Boost", 0},
        TakeCase{"JetpackByPlayer", true, Lay<Jetpack>("Jetpack"), HasCtrl<JetpackCtrl>(), "Jetpack", 1},
        TakeCase{"JetpackByAI", false, Lay<Jetpack>("Jetpack"), HasCtrl<JetpackCtrl>(), "Jetpack", 0},
        TakeCase{"TrampolineByPlayerNoHaptic", true, Lay<Trampoline>("Trampoline"), HasCtrl<TrampolineCtrl>(),
                 "Trampoline", 0},
        TakeCase{"TrampolineByAI", false, Lay<Trampoline>("Trampoline"), HasCtrl<TrampolineCtrl>(), "Trampoline", 0},
        TakeCase{"ShieldByPlayerNoHaptic", true, Lay<Shield>("Shield"), HasCtrl<ShieldCtrl>(), "Shield", 0},
        TakeCase{"ShieldByAI", false, Lay<Shield>("Shield"), HasCtrl<ShieldCtrl>(), "Shield", 0},
        TakeCase{"StarByPlayer", true, Lay<Star>("StarMode"), HasCtrl<StarCtrl>(), "Star", 1},
        TakeCase{"StarByAI", false, Lay<Star>("StarMode"), HasCtrl<StarCtrl>(), "Star", 0},
        TakeCase{"RifleByPlayer", true, Lay<RifleObj>("Rifle"), HasCtrl<BulletSpawner>(), "Rifle", 1},
        TakeCase{"BazookaByAI", false, Lay<RifleObj>("Bazooka"), HasCtrl<BulletSpawner>(), "Bazooka", 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PickUp, ANewPickUpReplacesTheHeldPowerUpAndTheGaugeRestarts) {
    Engine::LogCapture log;
    PowerUpWorld race;
    const Runner runner = MakeRunner(race, true, {0.f, 0.f, 0.f});
    race.PickUpFor<Boost>(*runner.object, "Boost");
    race.Step(3);
    SceneObject* first = PowerUpWorld::Held(*runner.object, runner.own);
    ASSERT_NE(first, nullptr);
    const Engine::Ref<SceneObject> firstRef = first->Handle();
    // Two seconds in, the boost is still running, so the log must give "replaced" as the reason
    // for its end.
    race.RunFor(2.f);

    race.PickUpFor<Jetpack>(*runner.object, "Jetpack");
    race.Step(3);
    EXPECT_FALSE(firstRef) << "the boost went at once";
    SceneObject* held = PowerUpWorld::Held(*runner.object, runner.own);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held->Get<JetpackCtrl>(), nullptr);
    // The new copy takes the place of the old one, so the runner never keeps two power-ups.
    EXPECT_EQ(runner.object->ChildCount(), runner.own + 1);
    EXPECT_TRUE(Logged(log, "Power-up: Boost of Player 'Runner' ended (replaced)"));
    EXPECT_TRUE(Logged(log, "6")) << "the gauge runs 6 s for the jetpack";
    EXPECT_TRUE(runner.object->Get<Player>()->Jetpacked);
}

TEST(PickUp, TwoRunnersTouchingItInOneStepOnlyOneTakesIt) {
    PowerUpWorld race;
    // The runners stand 0.9 units to either side of the pick-up, so both touch it in the same
    // physics step.
    Player* player = race.AddPlayer({.position = {-0.9f, 0.f, 0.f}});
    Opponent* ai = AddAI(race, {.position = {0.9f, 0.f, 0.f}});
    race.Step();
    // Between the two, touching both.
    race.PickUp<Boost>("Boost", {0.f, 0.f, 0.f});
    race.Step(3);
    // Adds up the runners that gained a child. Which of them wins depends on the order of the
    // contacts, so only the sum is checked: 2 would mean it was taken twice, 0 not at all.
    const int taken = (player->Object().ChildCount() > player->StartChildCount ? 1 : 0) +
                      (ai->Object().ChildCount() > State(ai)->StartChildCount ? 1 : 0);
    EXPECT_EQ(taken, 1);
}

TEST(PickUp, AnAIRunnerWithElevenChildrenKeepsThemAllWhenItTakesAShield) {
    Engine::LogCapture log;
    PowerUpWorld race;
    Opponent* ai = AddAI(race, {});
    // The children must be added before the first step, because that is when the runner counts
    // them.
    race.Load([&](Engine::World& w) {
        for (int i = 0; i < 9; ++i)
            w.CreateObject("Touch " + std::to_string(i), &ai->Object());
    });
    race.Step();
    // The nine added here and the two the AI runner already has make 11. The shield then becomes
    // the twelfth, with none of the others removed.
    ASSERT_EQ(State(ai)->StartChildCount, 11);
    race.PickUpFor<Shield>(ai->Object(), "Shield");
    race.Step(3);
    EXPECT_EQ(ai->Object().ChildCount(), 12);
    EXPECT_TRUE(State(ai)->Shielded);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::WARNING, "not 11"));
}

TEST(PickUp, AShieldOnAnAIRunnerWithoutElevenChildrenIsWarnedAbout) {
    Engine::LogCapture log;
    PowerUpWorld race;
    Opponent* ai = AddAI(race, {});
    // No children are added this time, so the count stays at the runner's own two and the shield
    // warns.
    race.Step();
    race.PickUpFor<Shield>(ai->Object(), "Shield");
    race.Step(3);
    const auto warnings = FrameworkTest::Messages(log, Engine::LogLevel::WARNING);
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                            [](const std::string& m) { return m.find("not 11") != std::string::npos; }));
    // The warning does not stop the shield from working.
    EXPECT_TRUE(State(ai)->Shielded);
}

} // namespace
