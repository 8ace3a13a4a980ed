/*
 * Checks method calls scheduled by name and coroutine routines that wait, both run by a behaviour
 * in a small world. Each test gets a fresh world with one recorder, and time moves only when the
 * test calls Step, RunFor or RunFrames, so an expectation describes the state after a known
 * stretch of time. Scheduled calls show up in the recorder's counter or in the journal. Routines
 * write to the journal themselves, so the order of its entries is the order in which their parts
 * ran.
 */
#include "support/Recorder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::Journal;
using TestSupport::Recorder;

namespace {

// A subclass overriding the registered method: the call by name must reach the override.
class LoudRecorder : public Recorder {
    ENGINE_CLASS(LoudRecorder, Recorder)
public:
    void Ping() override {
        ++calls;
        Log("LoudPing");
    }
};

// Members are built in this order and destroyed in reverse: the recorder needs the world, and the
// journal outlives the world, so behaviours torn down with it can still write their entries.
struct Fixture : ::testing::Test {
    WorldDesc Desc() {
        WorldDesc d;
        d.fixedFrameTime = 0.02f;
        return d;
    }
    Journal journal;
    World world{Desc()};
    Recorder* recorder = world.CreateObject("A")->AddBehaviour<Recorder>();
};

using ScheduledCalls = Fixture;

TEST_F(ScheduledCalls, TwoPendingCallsOfOneNameAndOneCancel) {
    recorder->Schedule("Ping", 0.1f);
    recorder->Schedule("Ping", 0.2f);
    EXPECT_TRUE(recorder->IsPending("Ping"));
    // At 0.02 s a frame this is six frames: past the call at 0.1 s, short of the one at 0.2 s.
    world.RunFor(0.12f);
    EXPECT_EQ(recorder->calls, 1);
    EXPECT_TRUE(recorder->IsPending("Ping")) << "the second call is still pending";
    recorder->Cancel("Ping");
    EXPECT_FALSE(recorder->IsPending("Ping"));
    world.RunFor(0.5f);
    EXPECT_EQ(recorder->calls, 1);
}

TEST_F(ScheduledCalls, CancelDropsBothPendingCalls) {
    recorder->Schedule("Ping", 0.1f);
    recorder->Schedule("Ping", 0.2f);
    recorder->Cancel("Ping");
    world.RunFor(0.5f);
    EXPECT_EQ(recorder->calls, 0);
}

TEST_F(ScheduledCalls, RepeatingRunsAtIntervalUntilCancelled) {
    // The first number is the delay before the first call, the second the gap between calls. The
    // call after 0.5 would come at 0.7, so 0.55 stays clear of both.
    recorder->ScheduleRepeating("Ping", 0.1f, 0.2f);
    world.RunFor(0.55f); // fires at 0.1, 0.3, 0.5
    EXPECT_EQ(recorder->calls, 3);
    recorder->Cancel("Ping");
    world.RunFor(1.f);
    EXPECT_EQ(recorder->calls, 3);
    EXPECT_FALSE(recorder->IsPending("Ping"));
}

TEST_F(ScheduledCalls, FireOnTimeInGameTime) {
    // Each 0.02 s frame now adds 0.01 s of game time. Were the delay counted in real time, the
    // call would already run during the first 0.09 s below.
    world.GetTime().timeScale = 0.5f;
    recorder->Schedule("Ping", 0.1f);
    world.RunFor(0.09f); // game time; 0.18 s of real frames
    EXPECT_EQ(recorder->calls, 0);
    world.RunFor(0.02f);
    EXPECT_EQ(recorder->calls, 1);
}

TEST_F(ScheduledCalls, DroppedWhenBehaviourDestroyed) {
    recorder->journal = &journal;
    recorder->label = "gone";
    Recorder* kept = world.CreateObject("B")->AddBehaviour<Recorder>();
    kept->journal = &journal;
    kept->label = "kept";
    recorder->Schedule("Ping", 0.1f);
    kept->Schedule("Ping", 0.1f);
    world.Destroy(&recorder->Object());
    world.RunFor(0.5f); // the recorder is gone: nothing may call into it (ASan would see a call into freed memory)
    EXPECT_EQ(journal.With("Ping"), (std::vector<std::string>{"Ping:kept"})) << "the other object's call still runs";
    EXPECT_EQ(journal.With("destroy"), (std::vector<std::string>{"destroy:gone"}));
    EXPECT_EQ(kept->calls, 1);
}

TEST_F(ScheduledCalls, UnknownNameIsLoggedAndIgnored) {
    LogCapture capture;
    // The capture has to exist before this call to see the warning.
    recorder->Schedule("Nope", 0.f);
    EXPECT_TRUE(capture.Contains(LogLevel::WARNING, "'Recorder' has no method 'Nope'"));
    EXPECT_FALSE(recorder->IsPending("Nope"));
}

TEST_F(ScheduledCalls, SubclassOverrideIsWhatRuns) {
    auto* loud = world.CreateObject("B")->AddBehaviour<LoudRecorder>();
    loud->journal = &journal;
    loud->Schedule("Ping", 0.f);
    world.Step();
    EXPECT_EQ(journal.With("LoudPing").size(), 1u);
}

// -- waiting routines ----------------------------------------------------------------------------------------------

Routine Steps(Journal& j, World& w) {
    // Runs inside StartRoutine, before the first wait. The routine holds references, so the
    // journal and the world must outlive it.
    j.Add("start");
    co_await NextFrame{};
    j.Add("frame " + std::to_string(w.GetTime().frameCount));
    co_await WaitSeconds{0.1f};
    j.Add("waited");
}

Routine Inner(Journal& j) {
    j.Add("inner start");
    co_await WaitSeconds{0.05f};
    j.Add("inner end");
}

Routine Outer(Journal& j) {
    j.Add("outer start");
    // The inner routine is a temporary that lives until this whole expression ends, so it stays
    // alive across its own wait.
    co_await Inner(j);
    j.Add("outer end");
}

using WaitingRoutines = Fixture;

TEST_F(WaitingRoutines, RunToFirstWaitAtOnceThenStepBetweenFrames) {
    recorder->StartRoutine(Steps(journal, world));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"start"}));
    world.Step(); // frame 0 → resumes after the one-frame wait
    EXPECT_EQ(journal.entries.back(), "frame 0");
    // The 0.1 s wait began in frame 0: 0.08 s more is too short, the further 0.04 s makes 0.12 s
    // and ends it.
    world.RunFor(0.08f);
    EXPECT_EQ(journal.entries.size(), 2u);
    world.RunFor(0.04f);
    EXPECT_EQ(journal.entries.back(), "waited");
}

TEST_F(WaitingRoutines, AwaitAnotherRoutine) {
    recorder->StartRoutine(Outer(journal));
    world.RunFor(0.1f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(WaitingRoutines, StoppedByDeactivationAndNotResumed) {
    recorder->StartRoutine(Steps(journal, world));
    recorder->Object().SetActive(false);
    world.RunFor(0.5f);
    recorder->Object().SetActive(true);
    world.RunFor(0.5f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"start"}));
}

TEST_F(WaitingRoutines, StoppedByParentDeactivationAndDestroy) {
    SceneObject* child = world.CreateObject("Child", &recorder->Object());
    auto* childRec = child->AddBehaviour<Recorder>();
    childRec->StartRoutine(Steps(journal, world));
    recorder->Object().SetActive(false);
    world.RunFor(0.3f);
    EXPECT_EQ(journal.entries.size(), 1u);

    // A journal of its own, since the first one already holds the child's start entry.
    Journal j2;
    auto* other = world.CreateObject("B")->AddBehaviour<Recorder>();
    other->StartRoutine(Steps(j2, world));
    world.Destroy(&other->Object());
    world.RunFor(0.3f);
    EXPECT_EQ(j2.entries.size(), 1u);
}

TEST_F(WaitingRoutines, DisablingTheBehaviourDoesNotStopIt) {
    recorder->StartRoutine(Steps(journal, world));
    recorder->SetEnabled(false);
    world.RunFor(0.3f);
    EXPECT_EQ(journal.entries.back(), "waited");
}

Routine DeactivatesItself(Journal& j, SceneObject& o) {
    j.Add("before");
    co_await NextFrame{};
    o.SetActive(false); // stops this very routine while it runs
    // Stopping does not cut the running code short: it goes on to its next co_await and is not
    // resumed from there.
    j.Add("after");
    co_await NextFrame{};
    j.Add("never");
}

TEST_F(WaitingRoutines, RoutineDeactivatingItsOwnObjectEndsSafely) {
    recorder->StartRoutine(DeactivatesItself(journal, recorder->Object()));
    world.RunFrames(5);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"before", "after"}));
}

} // namespace
