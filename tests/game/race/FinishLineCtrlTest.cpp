// The finish line: the first runner in gets "Victory", later ones "Sad idle", 0.1 s after crossing, on whichever
// runner entered last when the call runs; AI runners stop steering there.

#include "game/race/FinishLineCtrl.h"

#include "game/race/AIRunners.h"

using RaceTest::AddAI;
using RaceTest::RaceWorld;

namespace {

// A race with a finish line at z = 500. The box is 200 wide, so runners cross it whatever their
// lane, and 1 deep. The raw pointers refer to objects in race and are good only as long as it
// lives.
struct Finish {
    Finish() {
        line = race.Volume("Finish", {0.f, 0.f, 500.f}, {200.f, 4.f, 1.f});
        ctrl = line->AddBehaviour<FinishLineCtrl>();
    }
    /// Moves a runner into the finish volume (its trigger enter comes with the next physics step).
    static void Cross(Engine::SceneObject& runner) { runner.SetPosition({runner.Position().x, 0.f, 500.f}); }

    RaceWorld race;
    Engine::SceneObject* line = nullptr;
    FinishLineCtrl* ctrl = nullptr;
};

TEST(FinishLine, FirstArrivalWinsLaterOnesAreSadAndAIRunnersStop) {
    Finish f;
    Player* player = f.race.AddPlayer({.extraStates = {"Victory", "Sad idle"}});
    Opponent* ai = AddAI(f.race, {.position = {5.f, 0.f, 0.f}, .speed = 10.f});
    f.race.Step(3);
    ai->Started = true;

    // Checked at 0.05 s and again at 0.15 s, on either side of the 0.1 s delay: the stop and the
    // count come at once, the animation later.
    Finish::Cross(ai->Object());
    f.race.RunFor(0.05f);
    EXPECT_FALSE(ai->Started) << "stopped at the line";
    EXPECT_EQ(f.ctrl->helper, 1);
    EXPECT_EQ(RaceWorld::State(ai->Object().Child(1)), "metarig|Run") << "the animation waits 0.1 s";
    f.race.RunFor(0.1f);
    EXPECT_EQ(RaceWorld::State(ai->Object().Child(1)), "Victory");

    Finish::Cross(player->Object());
    f.race.RunFor(0.2f);
    EXPECT_EQ(f.ctrl->helper, 2);
    EXPECT_EQ(RaceWorld::State(player->Object().Child(0)), "Sad idle");
    // The second call acts on the runner that entered last, so the first arrival keeps its
    // "Victory".
    EXPECT_EQ(RaceWorld::State(ai->Object().Child(1)), "Victory");
}

TEST(FinishLine, TwoArrivalsWithinATenthBothAnimateTheSecond) {
    Finish f;
    Player* player = f.race.AddPlayer({.extraStates = {"Victory", "Sad idle"}});
    Opponent* ai = AddAI(f.race, {.position = {5.f, 0.f, 0.f}});
    f.race.Step(3);
    Engine::Animator* playerModel = player->Object().Child(0)->Get<Engine::Animator>();
    Engine::Animator* aiModel = ai->Object().Child(1)->Get<Engine::Animator>();

    // The player enters at 0 s and the AI runner at 0.04 s, so at 0.08 s both calls still wait.
    // The first falls due near 0.1 s, when the AI runner is already the last one in; the second
    // follows near 0.14 s and replaces its animation.
    Finish::Cross(player->Object());
    f.race.RunFor(0.04f);
    Finish::Cross(ai->Object());
    f.race.RunFor(0.04f);
    ASSERT_EQ(f.ctrl->helper, 2);
    EXPECT_TRUE(f.ctrl->IsPending("AnimationWinHelper"));
    EXPECT_TRUE(f.ctrl->IsPending("AnimationLoseHelper"));

    f.race.RunFor(0.2f);
    EXPECT_NE(playerModel->CurrentState(), "Victory") << "the first arrival's own call animated the second";
    EXPECT_NE(playerModel->CurrentState(), "Sad idle");
    EXPECT_EQ(aiModel->CurrentState(), "Sad idle") << "the later of the two calls wins";
}

TEST(FinishLine, OnlyRunnersCount) {
    Finish f;
    f.race.Volume("Ball", {0.f, 0.f, 500.f}, Engine::Vec3(1.f));
    Engine::SceneObject* crate = f.race.Volume("Untagged", {0.f, 5.f, 490.f}, Engine::Vec3(1.f));
    crate->AddBehaviour<Engine::RigidBody>();
    f.race.RunFor(2.f);
    // Looks at the count and at both delayed calls, so an object that was not counted but still
    // set off an animation would fail too.
    EXPECT_EQ(f.ctrl->helper, 0);
    EXPECT_FALSE(f.ctrl->IsAnyPending());
}

} // namespace
