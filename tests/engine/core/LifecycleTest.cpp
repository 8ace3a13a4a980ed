#include "support/Recorder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::Journal;
using TestSupport::Recorder;

namespace {

Recorder* AddRecorder(SceneObject* o, Journal& j, std::string label) {
    // Created inactive-safe: the journal is set before the creation hook can run, through a batch.
    o->GetWorld().BeginLoadBatch();
    auto* r = o->AddBehaviour<Recorder>();
    r->journal = &j;
    r->label = std::move(label);
    o->GetWorld().EndLoadBatch();
    return r;
}

TEST(Lifecycle, HooksRunInFrameOrder) {
    Journal j; // outlives the world: destroy hooks write to it
    World world;
    SceneObject* o = world.CreateObject("A");
    AddRecorder(o, j, "a");
    EXPECT_EQ(j.entries, (std::vector<std::string>{"create:a"}));
    j.Clear();
    // 1/60 s frames with a 0.02 s physics step: the first frame has no physics tick yet.
    world.Step(1.f / 60.f);
    EXPECT_EQ(j.entries, (std::vector<std::string>{"first:a", "frame:a"}));
    j.Clear();
    world.Step(1.f / 60.f);
    EXPECT_EQ(j.entries, (std::vector<std::string>{"physics:a", "frame:a"}));
}

TEST(Lifecycle, FirstFrameHookPrecedesFirstPhysicsTick) {
    WorldDesc desc;
    desc.fixedFrameTime = 0.05f; // two physics ticks in the first frame
    Journal j;
    World world(desc);
    AddRecorder(world.CreateObject("A"), j, "a");
    j.Clear();
    world.Step();
    EXPECT_EQ(j.entries, (std::vector<std::string>{"first:a", "physics:a", "physics:a", "frame:a"}));
}

struct CreationCase {
    const char* name;
    bool parentActive;
    bool childActive;
    std::vector<std::string> atLoad;     // creation hooks when the batch ends
    std::vector<std::string> atActivate; // after activating everything
};

class CreationOrder : public ::testing::TestWithParam<CreationCase> {};

TEST_P(CreationOrder, LoadedTreeCreatesInFileOrderOnlyWhenActive) {
    const CreationCase& c = GetParam();
    Journal j; // outlives the world: destroy hooks write to it
    World world;
    world.BeginLoadBatch();
    SceneObject* parent = world.CreateObject("P");
    SceneObject* child = world.CreateObject("C", parent);
    SceneObject* sibling = world.CreateObject("S");
    for (auto [o, label] : {std::pair{parent, "p"}, std::pair{child, "c"}, std::pair{sibling, "s"}}) {
        auto* r = o->AddBehaviour<Recorder>();
        r->journal = &j;
        r->label = label;
    }
    parent->SetActive(c.parentActive);
    child->SetActive(c.childActive);
    EXPECT_TRUE(j.entries.empty()) << "no hook runs before every object of the batch exists";
    world.EndLoadBatch();
    EXPECT_EQ(j.With("create"), c.atLoad);
    j.Clear();
    parent->SetActive(true);
    child->SetActive(true);
    EXPECT_EQ(j.With("create"), c.atActivate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreationOrder,
    ::testing::Values(CreationCase{"AllActive", true, true, {"create:p", "create:c", "create:s"}, {}},
                      CreationCase{"InactiveChild", true, false, {"create:p", "create:s"}, {"create:c"}},
                      CreationCase{"InactiveParentHidesChild", false, true, {"create:s"}, {"create:p", "create:c"}},
                      CreationCase{"BothInactive", false, false, {"create:s"}, {"create:p", "create:c"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Lifecycle, DisabledBehaviourGetsNoTicksButItsCallsStillFire) {
    Journal j; // outlives the world: destroy hooks write to it
    World world;
    Recorder* r = AddRecorder(world.CreateObject("A"), j, "a");
    r->SetEnabled(false);
    r->Schedule("Ping", 0.05f);
    world.RunFor(0.2f);
    EXPECT_TRUE(j.With("frame").empty());
    EXPECT_TRUE(j.With("first").empty()) << "first-frame waits for the behaviour to be enabled";
    EXPECT_EQ(r->calls, 1);
    r->SetEnabled(true);
    world.Step();
    EXPECT_EQ(j.With("first").size(), 1u);
}

struct DestroyCase {
    const char* name;
    // What is destroyed: 0 the parent, 1 the child, 2 the child's behaviour only.
    int what;
    std::vector<std::string> destroyHooks;
    bool parentGone, childGone;
};

class DestroyOrder : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyOrder, TakesEffectAtEndOfFrame) {
    const DestroyCase& c = GetParam();
    Journal j; // outlives the world: destroy hooks write to it
    World world;
    SceneObject* parent = world.CreateObject("P");
    SceneObject* child = world.CreateObject("C", parent);
    AddRecorder(parent, j, "p");
    Recorder* childRec = AddRecorder(child, j, "c");
    Ref<SceneObject> parentRef = parent->Handle(), childRef = child->Handle();
    Ref<Recorder> childRecRef = childRec->Handle<Recorder>();
    world.Step();
    j.Clear();

    if (c.what == 0) world.Destroy(parent);
    if (c.what == 1) world.Destroy(child);
    if (c.what == 2) world.Destroy(childRec);
    EXPECT_TRUE(parentRef && childRef && childRecRef) << "handles stay valid until the end of the frame";
    EXPECT_TRUE(j.With("destroy").empty());
    world.Step();
    EXPECT_EQ(j.With("destroy"), c.destroyHooks);
    EXPECT_EQ(!parentRef, c.parentGone);
    EXPECT_EQ(!childRef, c.childGone);
    EXPECT_FALSE(childRecRef);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyOrder,
                         ::testing::Values(DestroyCase{"ParentTakesChild", 0, {"destroy:p", "destroy:c"}, true, true},
                                           DestroyCase{"ChildOnly", 1, {"destroy:c"}, false, true},
                                           DestroyCase{"BehaviourOnly", 2, {"destroy:c"}, false, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Lifecycle, DestroyHookRunsOnlyIfCreated) {
    Journal j; // outlives the world: destroy hooks write to it
    World world;
    SceneObject* o = world.CreateObject("A");
    o->SetActive(false);
    AddRecorder(o, j, "a");
    world.Destroy(o);
    world.Step();
    EXPECT_TRUE(j.entries.empty());
}

TEST(Lifecycle, BehaviourAddedDuringFrameStartsNextPass) {
    struct Spawner : Behaviour {
        Journal* journal = nullptr;
        bool spawned = false;
        const ClassInfo& GetClass() const override { return Behaviour::StaticClass(); }
        void OnFrame() override {
            if (spawned) return;
            spawned = true;
            auto* r = Object().AddBehaviour<Recorder>();
            r->journal = journal;
            r->label = "new";
        }
    };
    Journal j; // outlives the world: destroy hooks write to it
    World world;
    auto* s = world.CreateObject("A")->AddBehaviour<Spawner>();
    s->journal = &j;
    world.Step();
    // The recorder's creation hook fired without a journal; from here on it logs.
    EXPECT_TRUE(j.entries.empty());
    world.Step();
    EXPECT_EQ(j.With("frame").size(), 1u);
}

TEST(Handles, EmptyAfterSceneUnloadAndWorldShutdown) {
    Ref<SceneObject> kept, unloaded;
    Ref<Recorder> rec;
    {
        World world;
        SceneObject* a = world.CreateObject("A");
        SceneObject* b = world.CreateObject("B");
        rec = b->AddBehaviour<Recorder>()->Handle<Recorder>();
        world.KeepAcrossLoads(a);
        kept = a->Handle();
        unloaded = b->Handle();
        world.CreateScene("Next");
        EXPECT_TRUE(kept);
        EXPECT_FALSE(unloaded);
        EXPECT_FALSE(rec);
        EXPECT_EQ(kept->GetScene(), nullptr) << "persistent objects belong to no level scene";
    }
    EXPECT_FALSE(kept) << "the world is gone";
    EXPECT_FALSE(kept.IsUnset());
}

TEST(Lookups, TagTypeAndHierarchy) {
    World world;
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B", a);
    SceneObject* c = world.CreateObject("C", b);
    b->SetTag("Player");
    auto* rc = c->AddBehaviour<Recorder>();
    EXPECT_EQ(world.FindWithTag("Player"), b);
    EXPECT_EQ(a->GetInChildren<Recorder>(), rc);
    EXPECT_EQ(c->GetInParent<Recorder>(), rc);
    EXPECT_EQ(a->Find("B/C"), c);
    EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
    b->SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    EXPECT_TRUE(world.FindAll<Recorder>().empty());
    EXPECT_EQ(world.FindAll<Recorder>(true).size(), 1u);
    EXPECT_EQ(a->GetInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a->GetInChildren<Recorder>(true), rc);
}

TEST(Transform, ParentingKeepsWorldPose) {
    World world;
    SceneObject* p = world.CreateObject("P");
    p->SetPosition({10, 0, 0});
    p->SetEuler({0, 90, 0});
    SceneObject* c = world.CreateObject("C");
    c->SetPosition({10, 0, 5});
    c->SetParent(p, true);
    EXPECT_NEAR(glm::distance(c->Position(), Vec3(10, 0, 5)), 0.f, 1e-4f);
    // Parent yawed 90°: its forward is +X, so world +Z is its local -X.
    EXPECT_NEAR(glm::distance(c->LocalPosition(), Vec3(-5, 0, 0)), 0.f, 1e-4f);
    p->SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::distance(c->Position(), Vec3(0, 0, 5)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(p->Forward(), Vec3(1, 0, 0)), 0.f, 1e-5f) << "positive yaw turns +Z towards +X";
}

} // namespace

namespace {

// Objects switched on inside a batch (as a scene switch does) get their creation hooks when it ends, in order,
// and the first hook already sees every later object active.
TEST(Lifecycle, ActivationInsideABatchCreatesAfterEverythingIsOn) {
    struct Looker : Behaviour {
        bool sawOtherActive = false;
        const ClassInfo& GetClass() const override { return Behaviour::StaticClass(); }
        void OnCreate() override { sawOtherActive = GetWorld().FindByName("Second") != nullptr; }
    };
    Journal j;
    World world;
    SceneObject* first = world.CreateObject("First");
    SceneObject* second = world.CreateObject("Second");
    first->SetActive(false);
    second->SetActive(false);
    auto* looker = first->AddBehaviour<Looker>();
    AddRecorder(second, j, "second");
    world.BeginLoadBatch();
    first->SetActive(true);
    second->SetActive(true);
    EXPECT_TRUE(j.entries.empty());
    world.EndLoadBatch();
    EXPECT_TRUE(looker->sawOtherActive);
    EXPECT_EQ(j.With("create"), (std::vector<std::string>{"create:second"}));
}

} // namespace

namespace {

std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const SceneObject* o : objects)
        names.push_back(o->Name());
    return names;
}

TEST(Lifecycle, ManySiblingsDestroyedInOneFrameLeaveTheRestInOrder) {
    // Removal compacts each list of children (and of roots) once per frame; the survivors keep their order,
    // their sibling indices and their behaviours.
    Journal j;
    World world;
    world.CreateScene("Wide");
    SceneObject* parent = world.CreateObject("Course");
    std::vector<SceneObject*> children, roots;
    for (int i = 0; i < 8; ++i) {
        children.push_back(world.CreateObject("c" + std::to_string(i), parent));
        AddRecorder(children.back(), j, "c" + std::to_string(i));
        roots.push_back(world.CreateObject("r" + std::to_string(i)));
    }
    world.Step();
    for (int i : {0, 3, 4, 7}) {
        world.Destroy(children[size_t(i)]);
        world.Destroy(roots[size_t(i)]);
    }
    j.entries.clear();
    world.Step();
    EXPECT_EQ(std::count(j.entries.begin(), j.entries.end(), "destroy:c3"), 1);
    EXPECT_EQ(std::count_if(j.entries.begin(), j.entries.end(),
                            [](const std::string& e) { return e.starts_with("destroy"); }),
              4);
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"c1", "c2", "c5", "c6"}));
    EXPECT_EQ(Names(world.ActiveScene()->Roots()), (std::vector<std::string>{"Course", "r1", "r2", "r5", "r6"}));
    EXPECT_EQ(children[5]->SiblingIndex(), 2);
    EXPECT_EQ(world.FindAll<Recorder>().size(), 4u);
    world.Destroy(parent);
    world.Step();
    EXPECT_EQ(Names(world.ActiveScene()->Roots()), (std::vector<std::string>{"r1", "r2", "r5", "r6"}));
    EXPECT_TRUE(world.FindAll<Recorder>().empty());
}

// Behaviours that tick the frame, the physics or neither, for the tick lists below.
struct TickLog {
    Journal* journal = nullptr;
    std::string label;
    SceneObject* victim = nullptr; // destroyed by this behaviour's next tick
    void Tick(World& world, const char* what) {
        journal->Add(std::string(what) + ":" + label);
        if (victim) world.Destroy(victim);
        victim = nullptr;
    }
};
class FrameTicker : public Behaviour, public TickLog {
    ENGINE_CLASS(FrameTicker, Behaviour)
public:
    void OnFrame() override { Tick(GetWorld(), "frame"); }
};
class PhysicsTicker : public Behaviour, public TickLog {
    ENGINE_CLASS(PhysicsTicker, Behaviour)
public:
    void OnPhysicsTick() override { Tick(GetWorld(), "physics"); }
};
class Quiet : public Behaviour {
    ENGINE_CLASS(Quiet, Behaviour)
};

TEST(Lifecycle, TicksReachTheirBehavioursInCreationOrderThroughRemovals) {
    // The ticks walk lists of only the behaviours whose class has the hook; mixed in with others, destroyed
    // between frames or by an earlier behaviour's tick, they still run in creation order, each once a tick.
    Journal j;
    WorldDesc desc;
    desc.fixedFrameTime = 0.02f; // one physics tick a frame
    World world(desc);
    std::vector<SceneObject*> objects;
    std::vector<TickLog*> logs;
    const std::string kinds = "FPQFPFQP";
    for (size_t i = 0; i < kinds.size(); ++i) {
        SceneObject* o = world.CreateObject("o" + std::to_string(i));
        objects.push_back(o);
        TickLog* log = nullptr;
        if (kinds[i] == 'F') log = o->AddBehaviour<FrameTicker>();
        if (kinds[i] == 'P') log = o->AddBehaviour<PhysicsTicker>();
        if (kinds[i] == 'Q') o->AddBehaviour<Quiet>();
        if (log) *log = TickLog{&j, std::to_string(i)};
        logs.push_back(log);
    }
    world.Step();
    EXPECT_EQ(j.entries,
              (std::vector<std::string>{"physics:1", "physics:4", "physics:7", "frame:0", "frame:3", "frame:5"}));

    world.Destroy(objects[3]);
    world.Destroy(objects[4]);
    world.Step(); // they go at the end of this frame
    j.entries.clear();
    logs[0]->victim = objects[5];
    logs[1]->victim = objects[7];
    world.Step();
    EXPECT_EQ(j.entries, (std::vector<std::string>{"physics:1", "frame:0"}))
        << "destroyed earlier in the same tick: skipped at once";
    j.entries.clear();
    world.CreateObject("late")->AddBehaviour<FrameTicker>()->label = "late";
    world.FindAll<FrameTicker>().back()->journal = &j;
    world.Step();
    EXPECT_EQ(j.entries, (std::vector<std::string>{"physics:1", "frame:0", "frame:late"}));
}

} // namespace
