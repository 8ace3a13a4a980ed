/*
 * Drives named object pools: filling them from a template, handing copies out, taking them back,
 * growing, deleting, and returning a copy after a delay. CreatePool makes its copies up front and
 * names them by number; GetInstance takes the one on top of the free stack and activates it, and
 * FreeInstance deactivates it and puts it back. A pool holds either whole objects or one component
 * type, and later calls must ask for the same kind. Destruction and delayed returns need the world
 * to step before their effect can be checked.
 */
#include "framework/managers/PoolingManager.h"
#include "framework/managers/DelayedPoolRecycle.h"

#include "framework/support/FrameworkFixture.h"

using namespace BaseTemplate::Managers;
using Engine::LogLevel;
using FrameworkTest::Headless;
using FrameworkTest::Messages;

namespace {

/// What pooled copies carry: counts its creation hooks.
class Pooled : public Engine::Behaviour {
    ENGINE_CLASS(Pooled, Engine::Behaviour)
public:
    void OnCreate() override { ++created; }
    int created = 0;
};
/// Another behaviour, for pools asked for the wrong type.
class Other : public Engine::Behaviour {
    ENGINE_CLASS(Other, Engine::Behaviour)
};

ENGINE_REGISTER(Pooled)
ENGINE_REGISTER(Other)

/// A scene with a PoolingManager and a live template object carrying Pooled and a DelayedPoolRecycle.
struct PoolScene {
    // The objects are built inside Load, so the template is complete before any creation hook
    // runs.
    PoolScene() {
        h.Load([&](Engine::World& w) {
            manager = w.CreateObject("Pools")->AddBehaviour<PoolingManager>();
            original = w.CreateObject("Crate");
            original->AddBehaviour<Pooled>();
            original->AddBehaviour<DelayedPoolRecycle>();
            // Switched off before its hooks run, so the template itself stays idle and a copy gets
            // its first activation when it is handed out.
            original->SetActive(false);
        });
    }
    // Warnings and Errors return everything logged since the scene was built, so expectations on
    // them cover the whole test so far.
    std::vector<std::string> Warnings() const { return Messages(log, LogLevel::WARNING); }
    std::vector<std::string> Errors() const { return Messages(log, LogLevel::ERROR); }

    // Declared before h, so it records the building of the world and is still there while the
    // world is torn down.
    Engine::LogCapture log;
    Headless h;
    // Both pointers are borrowed from the world in h and end with it.
    PoolingManager* manager = nullptr;
    Engine::SceneObject* original = nullptr;
};

TEST(PoolingManager, AFullPoolRefusesOrGrowsAndHandsOutLastInFirstOut) {
    // Both kinds of pool behave alike for the first three requests; they part at the fourth, when
    // no free copy is left.
    for (const bool extensible : {false, true}) {
        PoolScene s;
        s.manager->CreatePool("P", s.original, 3, extensible, nullptr);
        std::vector<Engine::SceneObject*> taken;
        for (int i = 0; i < 3; ++i) {
            taken.push_back(s.manager->GetInstance("P"));
            ASSERT_NE(taken.back(), nullptr);
        }
        // Copies "0", "1" and "2" are stacked in that order, so "2" comes off first.
        EXPECT_EQ(taken[0]->Name(), "2") << "the last made is on top";
        EXPECT_TRUE(taken[0]->ActiveSelf());
        EXPECT_TRUE(s.Warnings().empty());

        Engine::SceneObject* fourth = s.manager->GetInstance("P");
        if (extensible) {
            ASSERT_NE(fourth, nullptr);
            // The pool held three copies before it grew, and the new one takes that count as its
            // name.
            EXPECT_EQ(fourth->Name(), "3");
            EXPECT_EQ(s.Warnings(), (std::vector<std::string>{
                                        "No free instance available in pool : P, but pool is extensible > capacity "
                                        "increased."}));
        } else {
            EXPECT_EQ(fourth, nullptr);
            EXPECT_EQ(s.Warnings(), (std::vector<std::string>{"No free instance available in pool : P"}));
        }
        s.manager->FreeInstance("P", taken[1], false);
        EXPECT_FALSE(taken[1]->ActiveSelf());
        EXPECT_EQ(s.manager->GetInstance("P"), taken[1]) << "given back last, handed out first";
    }
}

TEST(PoolingManager, MisuseIsLoggedAndAnsweredWithNothing) {
    PoolScene s;
    s.manager->CreatePool<Pooled>("Typed", s.original->Get<Pooled>(), 2, false, nullptr);
    s.manager->CreatePool("P", s.original, 1, false, nullptr);
    // Takes the only copy of "P", which stays out through all the cases below; none of them may
    // change the pool.
    Engine::SceneObject* copy = s.manager->GetInstance("P");
    Engine::SceneObject* stranger = s.h.world->CreateObject("Stranger");

    // One wrong call, the severity it is logged with, and the exact text.
    struct Case {
        std::function<void()> act;
        LogLevel level;
        std::string message;
    };
    const Case cases[] = {
        {[&] { s.manager->CreatePool("", s.original, 3, false, nullptr); }, LogLevel::WARNING,
         "A pool has tried to init with an EMPTY NAME, creation canceled."},
        {[&] { s.manager->CreatePool("Q", s.original, 0, false, nullptr); }, LogLevel::WARNING,
         "A pool has tried to init with a NULL or NEGATIVE size, creation canceled."},
        {[&] { s.manager->CreatePool("Q", static_cast<Engine::SceneObject*>(nullptr), 2, false, nullptr); },
         LogLevel::WARNING, "A pool has tried to init with a NULL template, creation canceled."},
        {[&] { s.manager->CreatePool("P", s.original, 3, false, nullptr); }, LogLevel::WARNING,
         "A pool with this identifier already exists : P, creation of the pool canceled."},
        {[&] { EXPECT_EQ(s.manager->GetInstance("Nope"), nullptr); }, LogLevel::WARNING, "Pool \"Nope\" not found."},
        {[&] { s.manager->FreeInstance("Nope", copy, false); }, LogLevel::ERROR,
         "Pool \"Nope\" not found, please check you are not freeing a pooled GameObject as a Component or a pooled "
         "Component as a GameObject."},
        {[&] { s.manager->FreeInstance("P", nullptr, false); }, LogLevel::WARNING,
         "The specified instance of the pooled object you are trying to free, is null."},
        {[&] { s.manager->FreeInstance("P", stranger, false); }, LogLevel::ERROR,
         "The specified instance of the pooled object you are trying to free, cannot be found in this pool's active "
         "instances."},
        {[&] { EXPECT_EQ(s.manager->GetInstance<Other>("Typed"), nullptr); }, LogLevel::WARNING,
         "Pool \"Typed\" holds Pooled copies, not Other: nothing handed out."},
        {[&] { EXPECT_EQ(s.manager->GetInstance("Typed"), nullptr); }, LogLevel::WARNING,
         "Pool \"Typed\" holds Pooled copies, not whole object: nothing handed out."},
        {[&] { s.manager->DeletePool("Nope"); }, LogLevel::WARNING, "No pool found for the identifier : Nope"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the comparison also proves that exactly one message of
        // that severity was logged.
        Engine::LogCapture log;
        c.act();
        EXPECT_EQ(Messages(log, c.level), (std::vector<std::string>{c.message}));
    }
    // Given back twice: the second time is an error and nothing changes.
    s.manager->FreeInstance("P", copy, false);
    Engine::LogCapture log;
    s.manager->FreeInstance("P", copy, false);
    EXPECT_EQ(Messages(log, LogLevel::ERROR).size(), 1u);
    // One and not two: a copy listed twice as free could be handed to two users at once.
    EXPECT_EQ(s.manager->FreeCount("P"), 1);
}

TEST(PoolingManager, DeletingDestroysOnlyTheFreeCopiesAndKeepsTheNameTaken) {
    PoolScene s;
    s.manager->CreatePool("P", s.original, 3, false, nullptr);
    // A handle shows whether the copy is still alive after the pool is deleted, which a raw
    // pointer could not.
    Engine::Ref<Engine::SceneObject> out = s.manager->GetInstance("P")->Handle();
    const std::vector<Engine::SceneObject*> all = s.manager->Object().GetAllInChildren<Engine::SceneObject>(true);
    s.manager->DeletePool("P");
    // Lets the world carry out the destruction before the copies are looked for.
    s.h.world->Step();
    EXPECT_TRUE(out) << "the copy handed out stays";
    // The copies are found under the manager's object. "2" was handed out above, so "0" and "1"
    // were the free ones.
    EXPECT_EQ(s.manager->Object().Find("0"), nullptr);
    EXPECT_EQ(s.manager->Object().Find("1"), nullptr);
    EXPECT_TRUE(s.manager->CheckPoolExistence("P"));

    Engine::LogCapture log;
    // The deleted pool still holds its name, so it cannot be created again. Asking it for a copy
    // gives a different warning from that for a name never used.
    s.manager->CreatePool("P", s.original, 3, false, nullptr);
    EXPECT_EQ(s.manager->GetInstance("P"), nullptr);
    EXPECT_EQ(
        Messages(log, LogLevel::WARNING),
        (std::vector<std::string>{"A pool with this identifier already exists : P, creation of the pool canceled.",
                                  "The pool \"P\" does not exist or has been deleted."}));
}

TEST(PoolingManager, CopiesWaitForTheirFirstUseAndADestroyedOneIsNeverHandedOut) {
    PoolScene s;
    s.manager->CreatePool<Pooled>("P", s.original->Get<Pooled>(), 2, false, nullptr);
    Pooled* first = s.manager->GetInstance<Pooled>("P");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->created, 1) << "created on its first activation, not when the pool was made";
    s.manager->FreeInstance<Pooled>("P", first, false);
    // The copy is destroyed from outside while it lies on top of the free stack, without the pool
    // being told.
    s.h.world->Destroy(&first->Object());
    s.h.world->Step();
    Pooled* next = s.manager->GetInstance<Pooled>("P");
    ASSERT_NE(next, nullptr);
    // The dead entry "1" is passed over and the copy below it is handed out.
    EXPECT_EQ(next->Object().Name(), "0");
    EXPECT_EQ(s.manager->GetInstance<Pooled>("P"), nullptr) << "the destroyed copy is gone from the pool";
}

TEST(PoolingManager, AnExtensiblePoolNamesItsNewCopyByTheCountBeforeIt) {
    PoolScene s;
    s.manager->CreatePool("P", s.original, 50, true, nullptr);
    for (int i = 0; i < 50; ++i)
        s.manager->GetInstance("P");
    // Copies "0" to "49" are all out, so the next request grows the pool by "50" and brings the
    // active count to 51.
    EXPECT_EQ(s.manager->GetInstance("P")->Name(), "50");
    EXPECT_EQ(s.manager->ActiveCount("P"), 51);
}

// -- delayed return ------------------------------------------------------------------------------------------------

TEST(DelayedPoolRecycle, ADelayOfZeroOrLessTakesThreeSecondsAndResetsFirst) {
    // The first two delays fall back to three seconds; 0.5 is used as given.
    for (const float delay : {0.f, -1.f, 0.5f}) {
        PoolScene s;
        s.manager->CreatePool("P", s.original, 1, false, nullptr);
        Engine::SceneObject* copy = s.manager->GetInstance("P");
        auto* recycle = copy->Get<DelayedPoolRecycle>();
        int resets = 0;
        recycle->Init(
            "P", [&] { ++resets; }, delay);
        EXPECT_FLOAT_EQ(recycle->FinalRecycleDelay(), delay > 0.f ? delay : 3.f);
        // Counts frames at 60 a second: 3 seconds make 180 frames and 0.5 seconds make 30.
        const int frames = static_cast<int>(std::lround(recycle->FinalRecycleDelay() * 60.f));
        // Stops two frames early, at 178 or 28, where the copy must still be active. Four more
        // frames, to 182 or 32, leave room for rounding in the summed frame times.
        for (int i = 0; i < frames - 2; ++i)
            s.h.world->Step();
        EXPECT_TRUE(copy->ActiveSelf()) << delay;
        for (int i = 0; i < 4; ++i)
            s.h.world->Step();
        EXPECT_FALSE(copy->ActiveSelf()) << delay;
        // The reset callback runs once for each return.
        EXPECT_EQ(resets, 1);
        EXPECT_EQ(s.manager->FreeCount("P"), 1);
    }
}

TEST(DelayedPoolRecycle, GivesBackItsComponentToATypedPool) {
    PoolScene s;
    s.manager->CreatePool<Pooled>("P", s.original->Get<Pooled>(), 1, false, nullptr);
    Pooled* copy = s.manager->GetInstance<Pooled>("P");
    // This form of Init also takes the component, because a typed pool must be given back its
    // component and not the whole object. The delay of 0.1 seconds is about 6 frames, so 10 steps
    // are enough.
    copy->Get<DelayedPoolRecycle>()->Init("P", copy, {}, 0.1f);
    for (int i = 0; i < 10; ++i)
        s.h.world->Step();
    EXPECT_EQ(s.manager->FreeCount("P"), 1);
    EXPECT_TRUE(s.Errors().empty());
}

TEST(DelayedPoolRecycle, StartDelayBeforeAnyInitHasNoManagerAndSaysSo) {
    PoolScene s;
    s.manager->CreatePool("P", s.original, 1, false, nullptr);
    Engine::SceneObject* copy = s.manager->GetInstance("P");
    // Init is what gives the behaviour its pooling manager. Starting the delay without it leaves
    // nobody to return the copy to, so the wait ends in a warning and the copy stays active.
    copy->Get<DelayedPoolRecycle>()->StartDelay("P", 0.f, nullptr, {});
    s.h.world->Step();
    EXPECT_EQ(s.Warnings(), (std::vector<std::string>{"DelayedPoolRecycle on '0' has no pooling manager to give it "
                                                      "back to pool \"P\" (Init was not called)"}));
    EXPECT_TRUE(copy->ActiveSelf());
}

} // namespace
