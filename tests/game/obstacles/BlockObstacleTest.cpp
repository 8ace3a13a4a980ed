// A honey block that gives way under a runner that is not immune and comes back after a while, on the real
// physics: runners stand on it, fall through it once it is passable, and a runner entering while it rises
// breaks it again.

#include "game/obstacles/BlockObstacle.h"

#include "game/race/CustomAIManager.h"
#include "game/race/Player.h"

#include "framework/support/FrameworkFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

namespace {

using Engine::SceneObject;

const Engine::Color c_Honey{1.f, 0.8f, 0.1f, 1.f};
// The same numbers as the StepedOnMat array set in HoneyCourse. That array has no alpha, and the
// comparisons expect it to come out as 1.
const Engine::Color c_Squashed{0.6f, 0.4f, 0.05f, 1.f};

// Frames of 0.02 s keep the timings below sharp: most checks sit 0.04 s, two frames, to either
// side of an expected change.
Engine::WorldDesc OneTickPerFrame() {
    Engine::WorldDesc d;
    d.fixedFrameTime = 0.02f;
    return d;
}

enum class RunnerKind { PLAYER, OPPONENT, OTHER };

/// A 4 × 1 × 4 honey block whose top is at y = 0, with a trigger volume half a unit deep over its top.
struct HoneyCourse : FrameworkTest::Headless {
    BlockObstacle* block = nullptr;
    Engine::MeshCollider* mesh = nullptr;
    Engine::MeshRenderer* look = nullptr;
    Engine::Animator* anim = nullptr;

    explicit HoneyCourse(float comeBackUpTimer) : Headless(OneTickPerFrame()) {
        Load([&](Engine::World& w) {
            SceneObject* o = w.CreateObject("Honey 1");
            o->SetPosition({0, -0.5f, 0});
            o->SetLocalScale({4, 1, 4});
            mesh = o->AddBehaviour<Engine::MeshCollider>();
            auto* volume = o->AddBehaviour<Engine::BoxCollider>();
            volume->SetTrigger(true);
            // The volume is placed in the block's own space and scaled with it. Its middle is at
            // -0.5 + 0.75 = 0.25, so it reaches from y = 0 to y = 0.5, and it is 0.9 * 4 = 3.6
            // wide, a little narrower than the block. A runner standing on the top is therefore
            // inside it.
            volume->SetCenter({0, 0.75f, 0});
            volume->SetSize({0.9f, 0.5f, 0.9f});
            anim = o->AddBehaviour<Engine::Animator>();
            for (const char* state : {"Idle", "HoneyBlockFall", "HoneyBlockUp"})
                anim->AddState({.name = state});
            // The renderer sits on a child object, the first one, which is the child the
            // missing-part warning speaks of as child 0.
            look = w.CreateObject("Look", o)->AddBehaviour<Engine::MeshRenderer>();
            look->SetColour(c_Honey);
            block = o->AddBehaviour<BlockObstacle>();
            EXPECT_EQ(block->SetField("ComeBackUpTimer", comeBackUpTimer), "");
            EXPECT_EQ(block->SetField("StepedOnMat", Engine::Json::array({0.6, 0.4, 0.05})), "");
            block->FinishAnim = anim->Handle<Engine::Animator>();
        });
    }

    /// A runner's body (1 × 2 × 1 box, upright) standing with its feet at `feetY` over the block's middle.
    SceneObject* Runner(RunnerKind kind, bool starred, float feetY = 0.f) {
        SceneObject* o = nullptr;
        Load([&](Engine::World& w) {
            o = w.CreateObject("Runner");
            // The body is 2 high and positioned by its middle, so a runner standing on the block
            // has y = 1; the landing checks compare with that.
            o->SetPosition({0, feetY + 1.f, 0});
            o->AddBehaviour<Engine::BoxCollider>()->SetSize({1, 2, 1});
            o->AddBehaviour<Engine::RigidBody>()->SetConstraints(Engine::RigidBodyConstraints::FREEZE_ROTATION);
            if (kind == RunnerKind::PLAYER) {
                o->SetTag("Player");
                o->AddBehaviour<Player>()->Starred = starred;
            } else if (kind == RunnerKind::OPPONENT) {
                o->SetTag("Opponent");
                o->AddBehaviour<CustomAIManager>()->Starred = starred;
            } else {
                // Same body and same place as a runner, but with neither a runner's tag nor its
                // behaviour, so this case shows that mere contact does not break the block.
                o->SetTag("Ball");
            }
        });
        return o;
    }

    /// Runs frames until the block breaks (at most `seconds`); the game time of the break, or -1.
    double RunUntilBroken(float seconds = 0.5f) {
        const double end = world->GetTime().time + seconds;
        while (!block->Broken && world->GetTime().time < end)
            world->Step();
        return block->Broken ? world->GetTime().time : -1.0;
    }
    /// Runs frames until `time` seconds of game time.
    void RunUntil(double time) {
        // Game time is added up frame by frame and may end a hair below the target; without the
        // small tolerance that would cost one frame too many.
        while (world->GetTime().time < time - 1e-6)
            world->Step();
    }
    bool Passable() const { return mesh->IsTrigger(); }
};

TEST(BlockObstacle, BreaksOnlyUnderARunnerThatIsNotImmune) {
    struct Case {
        RunnerKind kind;
        bool starred;
        bool breaks;
        const char* what;
    };
    const Case cases[] = {
        {RunnerKind::PLAYER, false, true, "the player's runner"},
        {RunnerKind::PLAYER, true, false, "the player's runner, immune"},
        {RunnerKind::OPPONENT, false, true, "an AI runner"},
        {RunnerKind::OPPONENT, true, false, "an AI runner, immune"},
        {RunnerKind::OTHER, false, false, "something that is not a runner"},
    };
    for (const Case& c : cases) {
        // A fresh course for each case, so no broken block or leftover runner carries over.
        HoneyCourse course(2.f);
        course.Runner(c.kind, c.starred);
        // 30 frames are 0.6 s: long enough for the runner to be noticed, yet well before the 2 s
        // after which a broken block would be whole again and look as if it had never broken.
        course.world->RunFrames(30);
        EXPECT_EQ(course.block->Broken, c.breaks) << c.what;
        EXPECT_EQ(course.look->Colour(), c.breaks ? c_Squashed : c_Honey) << c.what;
        EXPECT_EQ(course.anim->CurrentState(), c.breaks ? "HoneyBlockFall" : "Idle") << c.what;
        if (c.breaks) {
            EXPECT_EQ(course.block->FirstMat, c_Honey) << c.what;
        }
    }
}

// Counted from the break with a timer of 2 s: passable at 0.5, no longer broken at 2.0, solid
// again at 2.5. Each change is checked just before and just after it is due, or only after it
// where the state before was checked already.
TEST(BlockObstacle, GivesWayHalfASecondAfterBreakingAndComesBackUp) {
    HoneyCourse course(2.f);
    SceneObject* runner = course.Runner(RunnerKind::PLAYER, false);
    const double broke = course.RunUntilBroken();
    ASSERT_GE(broke, 0.0);

    course.RunUntil(broke + 0.46);
    EXPECT_FALSE(course.Passable()) << "solid while the fall starts";
    EXPECT_NEAR(runner->Position().y, 1.f, 0.05f) << "the runner still stands on it";
    course.RunUntil(broke + 0.54);
    EXPECT_TRUE(course.Passable());
    EXPECT_TRUE(course.mesh->Convex());
    course.RunUntil(broke + 1.5);
    EXPECT_LT(runner->Position().y, -2.f) << "the runner fell through";
    course.world->Destroy(runner);

    course.RunUntil(broke + 1.96);
    EXPECT_TRUE(course.block->Broken);
    course.RunUntil(broke + 2.04);
    EXPECT_FALSE(course.block->Broken);
    EXPECT_EQ(course.look->Colour(), c_Honey);
    EXPECT_EQ(course.anim->CurrentState(), "HoneyBlockUp");
    EXPECT_TRUE(course.Passable()) << "still passable while it rises";
    course.RunUntil(broke + 2.54);
    EXPECT_FALSE(course.Passable());
    EXPECT_FALSE(course.mesh->Convex());

    // This runner is immune, so passing through the trigger volume does not break the block again,
    // and it starts half a unit up so that it really has to land.
    SceneObject* next = course.Runner(RunnerKind::PLAYER, true, 0.5f);
    course.RunUntil(broke + 3.5);
    EXPECT_NEAR(next->Position().y, 1.f, 0.05f) << "whole again: a runner lands on it";
}

TEST(BlockObstacle, ARunnerEnteringWhileItRisesBreaksItAgainAtOnce) {
    HoneyCourse course(1.f);
    course.world->Destroy(course.Runner(RunnerKind::PLAYER, false)); // steps on and leaves at once
    const double broke = course.RunUntilBroken();
    ASSERT_GE(broke, 0.0);
    course.RunUntil(broke + 1.2); // risen 0.2 s ago, passable for 0.3 s more
    ASSERT_FALSE(course.block->Broken);
    ASSERT_TRUE(course.Passable());

    // With its feet at 0.2 the runner starts inside the trigger volume, which ends at 0.5, so a
    // single frame is enough for it to be noticed.
    SceneObject* ai = course.Runner(RunnerKind::OPPONENT, false, 0.2f);
    course.world->Step();
    EXPECT_TRUE(course.block->Broken);
    EXPECT_EQ(course.look->Colour(), c_Squashed);
    EXPECT_EQ(course.block->FirstMat, c_Honey) << "the block's own material, not the squashed one";
    EXPECT_EQ(course.anim->CurrentState(), "HoneyBlockFall");
    // The second break comes at about 1.22 s, so the block should rise again near 2.22 and be
    // solid near 2.72. At 2.5 it is still passable, and the runner has had over a second to fall.
    course.RunUntil(broke + 2.5);
    EXPECT_TRUE(course.Passable());
    EXPECT_LT(ai->Position().y, -1.f) << "the second runner goes down too";
}

// Turning passable happens 0.5 s after the break whatever the timer says, while coming back up
// follows the timer. With 0.3 s the order is swapped: whole to look at from 0.3, passable from
// 0.5, solid from 0.8.
TEST(BlockObstacle, AComeBackUpTimerBelowHalfASecondLooksWholeBeforeItTurnsPassable) {
    HoneyCourse course(0.3f);
    course.world->Destroy(course.Runner(RunnerKind::OPPONENT, false));
    const double broke = course.RunUntilBroken();
    ASSERT_GE(broke, 0.0);

    course.RunUntil(broke + 0.34);
    EXPECT_FALSE(course.block->Broken);
    EXPECT_EQ(course.look->Colour(), c_Honey);
    EXPECT_EQ(course.anim->CurrentState(), "HoneyBlockUp");
    EXPECT_FALSE(course.Passable());
    course.RunUntil(broke + 0.54);
    EXPECT_FALSE(course.block->Broken);
    EXPECT_TRUE(course.Passable()) << "passable though it looks whole";
    course.RunUntil(broke + 0.76);
    EXPECT_TRUE(course.Passable());
    course.RunUntil(broke + 0.84);
    EXPECT_FALSE(course.Passable()) << "solid at ComeBackUpTimer + 0.5 s";
    EXPECT_FALSE(course.mesh->Convex());
}

TEST(BlockObstacle, MissingPartsAreNamedAndTheBlockStillWorks) {
    HoneyCourse course(0.2f);
    course.block->FinishAnim = {};
    course.world->Destroy(course.look->Object().Handle().Get());
    // One frame passes before the log is captured and the runner arrives, so the block breaks with
    // its child already gone.
    course.world->Step();
    Engine::LogCapture log;
    course.world->Destroy(course.Runner(RunnerKind::PLAYER, false));
    ASSERT_GE(course.RunUntilBroken(), 0.0);
    // 40 frames are 0.8 s, just past the 0.2 + 0.5 = 0.7 s at which the block is due to be solid
    // again.
    course.world->RunFrames(40);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::WARNING, "BlockObstacle 'Honey 1': FinishAnim is not set"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::WARNING, "BlockObstacle 'Honey 1': child 0 has no MeshRenderer"));
    EXPECT_FALSE(course.block->Broken) << "it still comes back up";
    EXPECT_FALSE(course.Passable());
}

} // namespace
