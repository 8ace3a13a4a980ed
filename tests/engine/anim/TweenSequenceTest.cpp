/*
 * Plays tween sequences on one box and compares its position, its scale and a journal of callbacks
 * at chosen times. Sequences are built from steps, start with the frames of the world and are then
 * steered through their handles. Most tests use the same small timeline from the fixture, so one
 * set of times explains many expected values. Some tests run several cases in one World, where the
 * clock, the box and the journal carry over, so they reset the box and the journal themselves.
 */
#include "engine/anim/TweenSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Frames of 1/8 s: every time below is a whole number of frames and adds up exactly.
class TweenSequenceTest : public ::testing::Test {
protected:
    World world{WorldDesc{.fixedFrameTime = 0.125f}};
    TweenSystem& tweens = world.GetModule<TweenSystem>();
    SceneObject* box = world.CreateObject("Box");
    std::vector<std::string> journal;

    // The time is absolute and the rest is run from the current clock, so calls must come in
    // rising order.
    void RunTo(double seconds) { world.RunFor(static_cast<float>(seconds - world.GetTime().time)); }
    float X() const { return box->LocalPosition().x; }
    std::function<void()> Note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
    // A linear ease makes the expected values simple fractions: 0.5 s of a 1 s move from 0 to 2 is
    // x = 1.
    Tween Move(float x, float seconds) { return tweens.MoveLocal(box, {x, 0.f, 0.f}, seconds).SetEase(Ease::LINEAR); }

    /// 0..1 x to 2 · "a" · wait 0.5 · 1.5..2.5 x back to 0, with the scale to 2 over 1.5..2 · "b" · completion.
    TweenSequence OutWaitBack() {
        // Append and AppendInterval add at the end, while Join starts together with the step
        // appended before it, so the scale begins at 1.5 s with the move back. The total is 1 +
        // 0.5 + 1 = 2.5 s, as the joined 0.5 s ends inside the move.
        return tweens.Sequence()
            .Append(Move(2.f, 1.f))
            .AppendCallback(Note("a"))
            .AppendInterval(0.5f)
            .Append(Move(0.f, 1.f))
            .Join(tweens.ScaleLocal(box, 2.f, 0.5f).SetEase(Ease::LINEAR))
            .AppendCallback(Note("b"))
            .OnComplete(Note("done"));
    }
};

TEST_F(TweenSequenceTest, StepsAndCallbacksPlayInOrderWithTheirWaits) {
    const TweenSequence sequence = OutWaitBack();
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    struct Row {
        double time;
        float x, scale;
        std::vector<std::string> journal;
    };
    // At 1.75 s the move back is a quarter done, 2 - 0.5 = 1.5, and the shorter scale is half
    // done, 1.5. A step or callback due exactly on a frame has taken effect in that frame, and the
    // row at 4 s shows that nothing runs twice.
    const Row rows[] = {
        {0.5, 1.f, 1.f, {}},
        {1.0, 2.f, 1.f, {"a"}},
        {1.25, 2.f, 1.f, {"a"}},
        {1.5, 2.f, 1.f, {"a"}},
        {1.75, 1.5f, 1.5f, {"a"}},
        {2.0, 1.f, 2.f, {"a"}},
        {2.25, 0.5f, 2.f, {"a"}},
        {2.5, 0.f, 2.f, {"a", "b", "done"}},
        {4.0, 0.f, 2.f, {"a", "b", "done"}},
    };
    for (const Row& row : rows) {
        RunTo(row.time);
        EXPECT_FLOAT_EQ(X(), row.x) << "at " << row.time;
        EXPECT_FLOAT_EQ(box->LocalScale().x, row.scale) << "at " << row.time;
        EXPECT_EQ(journal, row.journal) << "at " << row.time;
    }
    EXPECT_FALSE(tweens.IsActive(sequence));
}

TEST_F(TweenSequenceTest, EachTweenStartsFromTheValueItFindsWhenReached) {
    // The best-score stamp: set to 1.3 at once, then to 0.95 over 0.4 and back to 1 over 0.5, default ease.
    const TweenHandle pop = tweens.Sequence()
                                .AppendCallback([this] { box->SetLocalScale(Vec3(1.3f)); })
                                .Append(tweens.ScaleLocal(box, 0.95f, 0.4f))
                                .Append(tweens.ScaleLocal(box, 1.f, 0.5f))
                                .OnComplete(Note("breathe"));
    RunTo(0.125);
    // This is 0.3125 of the first tween. The default ease gives 1 - 0.6875² ≈ 0.527, so the scale
    // is about 1.115. Starting from 1.3 shows that the tween read its start value after the
    // callback had set it, not when it was created.
    const float t = 0.125f / 0.4f;
    EXPECT_NEAR(box->LocalScale().x, 1.3f + (0.95f - 1.3f) * (1.f - (1.f - t) * (1.f - t)), 1e-5f);
    // Both tweens are finished in order, so the box ends at 1, the target of the second, and not
    // at 0.95.
    EXPECT_TRUE(tweens.Complete(pop));
    EXPECT_EQ(box->LocalScale(), Vec3(1.f));
    EXPECT_EQ(journal, (std::vector<std::string>{"breathe"}));
}

TEST_F(TweenSequenceTest, CompletePlaysTheRestAtOnceKillStopsWhereItIs) {
    struct Case {
        const char* name;
        bool complete;
        float x, scale;
        std::vector<std::string> journal;
    };
    // Half a second in, the move out is at x = 1 and no callback is due yet. Kill leaves just
    // that, while Complete runs on through both callbacks to the end values.
    const Case cases[] = {
        {"complete", true, 0.f, 2.f, {"a", "b", "done"}},
        {"kill", false, 1.f, 1.f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetLocalPosition(Vec3(0.f));
        box->SetLocalScale(Vec3(1.f));
        journal.clear();
        const TweenHandle h = OutWaitBack();
        world.RunFor(0.5f);
        EXPECT_TRUE(c.complete ? tweens.Complete(h) : tweens.Kill(h));
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_FLOAT_EQ(box->LocalScale().x, c.scale);
        EXPECT_EQ(journal, c.journal);
        // The handle is spent after either call, so both now return false, and the 3 s that follow
        // must not move the box or add to the journal.
        EXPECT_FALSE(tweens.Complete(h));
        EXPECT_FALSE(tweens.Kill(h));
        world.RunFor(3.f);
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_EQ(journal, c.journal);
    }
}

TEST_F(TweenSequenceTest, HeldTweensAreControlledThroughTheirSequence) {
    const Tween held = Move(2.f, 1.f);
    // Append hands the tween over to the sequence, so the two count as one active entry.
    const TweenHandle sequence = tweens.Sequence().AppendInterval(1.f).Append(held);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    RunTo(0.5);
    EXPECT_EQ(X(), 0.f) << "it waits for its turn in the sequence";
    EXPECT_TRUE(tweens.IsActive(held));
    // A held tween is active but refuses direct control, and KillAll on its target does not reach
    // it either. Ending it on its own would leave a gap in the timeline.
    EXPECT_FALSE(tweens.Complete(held));
    EXPECT_FALSE(tweens.Kill(held));
    EXPECT_EQ(tweens.KillAll(box), 0);
    // After the 1 s wait the move has run for 0.5 s, so x is 1. Killing the sequence then ends the
    // held tween too.
    RunTo(1.5);
    EXPECT_FLOAT_EQ(X(), 1.f);
    EXPECT_TRUE(tweens.Kill(sequence));
    EXPECT_FALSE(tweens.IsActive(held));
}

TEST_F(TweenSequenceTest, DestroyedTargetStopsTheSequenceSilently) {
    const TweenHandle h = OutWaitBack();
    RunTo(0.5);
    // The box goes before "a" is due at 1 s, so an empty journal means that neither the later
    // callbacks nor the completion ran.
    world.Destroy(box);
    RunTo(3.0);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(tweens.IsActive(h));
    EXPECT_FALSE(tweens.Complete(h));
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenSequenceTest, LinkedOwnerStopsACallbackOnlySequence) {
    SceneObject* view = world.CreateObject("View");
    // A wait and a callback have no target object, so the link is what ties this sequence to the
    // view. Without it "late" would be noted at 1 s.
    tweens.Sequence().AppendInterval(1.f).AppendCallback(Note("late")).SetLink(view->Handle());
    RunTo(0.5);
    world.Destroy(view);
    RunTo(2.0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, LoopsReplayTheTimelineForwardOrBackAndForth) {
    struct Case {
        LoopMode mode;
        std::vector<std::pair<double, float>> xAt;
        std::vector<std::string> journal; // at the end
    };
    // Two loops of: "start" · x 0 → 2 over 1 s · "end".
    const Case cases[] = {
        // At 1 s the second loop begins: back at the start.
        {LoopMode::RESTART,
         {{0.5, 1.f}, {1.0, 0.f}, {1.25, 0.5f}, {2.0, 2.f}},
         {"start", "end", "start", "end", "done"}},
        // Played backwards, the callbacks run in reverse; at the turn "end" runs only once.
        {LoopMode::YOYO, {{0.5, 1.f}, {1.0, 2.f}, {1.25, 1.5f}, {2.0, 0.f}}, {"start", "end", "start", "done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == LoopMode::YOYO ? "yoyo" : "restart");
        journal.clear();
        box->SetLocalPosition(Vec3(0.f));
        // The clock is not reset between the cases, so the times in the table count from the start
        // of each one.
        const double t0 = world.GetTime().time;
        tweens.Sequence()
            .AppendCallback(Note("start"))
            .Append(Move(2.f, 1.f))
            .AppendCallback(Note("end"))
            .SetLoops(2, c.mode)
            .OnComplete(Note("done"));
        for (const auto& [time, x] : c.xAt) {
            RunTo(t0 + time);
            EXPECT_FLOAT_EQ(X(), x) << "at " << time;
        }
        // RESTART runs both callbacks in each loop, and YOYO passes "start" again on its way back.
        // In both modes "done" comes once, after the last loop and not after each.
        EXPECT_EQ(journal, c.journal);
    }
}

TEST_F(TweenSequenceTest, ItsOwnCallbackMayCompleteOrKillIt) {
    // Completing from inside plays the rest (and the completion) once the callback returns; killing drops it.
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "kill");
        journal.clear();
        box->SetLocalPosition(Vec3(0.f));
        // The callback captures this variable by reference, so it must be declared before the
        // sequence is built. It is filled before the callback runs, which happens in a later
        // frame.
        TweenHandle self;
        self = tweens.Sequence()
                   .AppendInterval(0.25f)
                   .AppendCallback([&] { complete ? tweens.Complete(self) : tweens.Kill(self); })
                   .AppendCallback(Note("after"))
                   .Append(Move(2.f, 1.f))
                   .OnComplete(Note("done"));
        // The callback runs at 0.25 s. With Complete the 1 s move is already at its end, x = 2,
        // though a normal run would be a quarter of the way there.
        world.RunFor(0.5f);
        const std::vector<std::string> expected =
            complete ? std::vector<std::string>{"after", "done"} : std::vector<std::string>{};
        EXPECT_EQ(journal, expected);
        EXPECT_FLOAT_EQ(X(), complete ? 2.f : 0.f);
        EXPECT_FALSE(tweens.IsActive(self));
    }
}

TEST_F(TweenSequenceTest, MisusedStepsAreLoggedAndIgnored) {
    LogCapture log;
    const Tween started = Move(1.f, 1.f);
    // Tweens may be gathered into a sequence until their first frame, so this step makes the tween
    // count as running.
    world.Step();
    const TweenSequence first = tweens.Sequence().Append(started);
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "TweenSystem: Append was given a tween that is already running; ignored"));
    // The refused tween adds no time, so the sequence stays empty.
    EXPECT_FLOAT_EQ(first.Duration(), 0.f);

    const Tween held = Move(1.f, 1.f);
    tweens.Sequence().Append(held);
    tweens.Sequence().Join(held);
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "TweenSystem: Join was given a tween that is already in a sequence; ignored"));

    TweenSequence running = tweens.Sequence().AppendInterval(1.f);
    world.Step();
    running.AppendCallback(Note("late"));
    EXPECT_TRUE(log.Contains(
        LogLevel::WARNING,
        "TweenSystem: AppendCallback on a sequence that has already started or is held by another; ignored"));
    // The run goes past the 1 s interval, where "late" would have been noted had the step been
    // added.
    world.RunFor(2.f);
    EXPECT_TRUE(journal.empty());
}

} // namespace
