/*
 * Checks Instantiate in its two uses: building a tree from a template, and duplicating an object
 * that already lives in a world. The fixture gives each test a World over the sample content and a
 * journal, reached through a static pointer in SceneTestProbe, where the probes' creation hooks
 * write. The tests make a copy, then compare its tree and poses with the request and the journal
 * with the expected lines. Since a line is written while its hook runs, it shows which fields and
 * references were already in place at that moment.
 */
#include "SceneTestSupport.h"
#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

using namespace Engine;
using SceneTest::SceneTestProbe;
using TestSupport::TempFolder;

namespace {

class Copies : public ::testing::Test {
protected:
    void SetUp() override {
        SceneTestProbe::s_Journal = &m_Journal;
        WorldDesc desc;
        desc.contentRoot = SceneTest::SampleContent();
        m_World = std::make_unique<World>(desc);
    }
    // The world goes first, while the pointer still leads to a live journal, so nothing a probe
    // does during destruction can meet a null one.
    void TearDown() override {
        m_World.reset();
        SceneTestProbe::s_Journal = nullptr;
    }
    // Label and speed arrive only after AddBehaviour has returned, which is why the caller adds
    // its probes inside a load batch.
    SceneTestProbe* AddProbe(SceneObject* o, std::string label, float speed) {
        auto* p = o->AddBehaviour<SceneTestProbe>();
        p->label = std::move(label);
        p->speed = speed;
        return p;
    }

    // Declared before the world so that it is destroyed after it: members go in reverse order.
    std::vector<std::string> m_Journal;
    std::unique_ptr<World> m_World;
};

void ExpectNear(const Vec3& got, const Vec3& want) {
    // One distance covers all three components, and 1e-4 absorbs the rounding that quaternion
    // rotation leaves.
    EXPECT_NEAR(glm::distance(got, want), 0.f, 1e-4f) << got.x << ", " << got.y << ", " << got.z;
}

TEST_F(Copies, TemplateCopyAtRunTimeHasEveryFieldBeforeItsHooks) {
    LogCapture log;
    TemplateRef runner = m_World->GetModule<ContentLibrary>().FindTemplate("Runner");
    ASSERT_TRUE(runner);
    SceneObject* parent = m_World->CreateObject("Track");
    parent->SetPosition({0, 0, 100});
    parent->SetEuler({0, 180, 0});

    const Quat facingRight = EulerToQuat({0, 90, 0});
    // The parent's pose tells world from local. Read as local, (5, 0, 0) would be turned by 180
    // degrees to (-5, 0, 0) and moved to (-5, 0, 100), and the copy would face left.
    SceneObject* copy = Instantiate(*m_World, runner, {5, 0, 0}, facingRight, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), parent);
    ExpectNear(copy->Position(), {5, 0, 0}); // the pose asked for is a world pose
    ExpectNear(copy->Forward(), Axis::c_Right);
    EXPECT_EQ(copy->Tag(), "Opponent");
    // Paths starting at Track show that the copy already hung under its parent when the hooks ran.
    // A peer prints as label@speed, so model@1 is the probe of the next line.
    EXPECT_EQ(m_Journal, (std::vector<std::string>{
                             "runner speed=4 target=Track/Runner/Model/Head peer=model@1",
                             "model speed=1 target=- peer=-",
                             "bar speed=9 target=Track/Runner/Model/Gauge peer=-",
                         }));

    // At the template's own pose: the Gauge template's root sits 2.5 up.
    m_Journal.clear();
    SceneObject* gauge = Instantiate(*m_World, m_World->GetModule<ContentLibrary>().FindTemplate("Gauge"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetScene(), m_World->ActiveScene());
    ExpectNear(gauge->Position(), {0, 2.5f, 0});
    EXPECT_EQ(m_Journal, std::vector<std::string>{"bar speed=1 target=Gauge peer=-"});
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(Copies, ABadTemplateValueGivesNoCopyAndRunsNoHook) {
    TempFolder content;
    content.Write("templates/Outer.json", R"({"name": "Outer", "children": [{"template": "Inner", "name": "In"}]})");
    content.Write(
        "templates/Inner.json",
        R"({"name": "Inner", "behaviours": [{"class": "SceneTestProbe", "fields": {"target": {"object": "Elsewhere"}}}]})");
    WorldDesc desc;
    desc.contentRoot = content.Path();
    // A second world, over the temporary folder. Its probes still write to m_Journal, because the
    // journal pointer is static and not tied to a world.
    World world(desc);
    TemplateRef outer = world.GetModule<ContentLibrary>().FindTemplate("Outer");
    ASSERT_TRUE(outer) << "a template is read whole; values are checked when a copy is made";
    const int64_t objects = world.ObjectCount();

    LogCapture log;
    EXPECT_EQ(Instantiate(world, outer, Vec3(0.f), Quat(1, 0, 0, 0)), nullptr);
    // One fault gives one message. It names the object as its own template does, 'Inner', then the
    // place that used the template, 'Outer/In', where the outer file renames it.
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].text, "Template 'Inner.json': object 'Inner', behaviour 'SceneTestProbe', field "
                                      "'target': no object 'Elsewhere' (in template 'Outer.json', object 'Outer/In')");
    EXPECT_EQ(Instantiate(world, TemplateRef(), nullptr), nullptr);
    // A frame in which a hook left waiting by the failed copy would run and show up in the
    // journal.
    world.Step();
    EXPECT_TRUE(m_Journal.empty());
    EXPECT_EQ(world.ObjectCount(), objects);
}

TEST_F(Copies, CopyOfALiveObjectRemapsReferencesInsideAndKeepsThoseOutside) {
    World& world = *m_World;
    SceneObject* beacon = world.CreateObject("Beacon");
    world.BeginLoadBatch();
    SceneObject* original = world.CreateObject("Runner");
    SceneObject* model = world.CreateObject("Model", original);
    SceneObject* head = world.CreateObject("Head", model);
    SceneTestProbe* top = AddProbe(original, "top", 3);
    SceneTestProbe* second = AddProbe(original, "second", 6);
    SceneTestProbe* inner = AddProbe(model, "inner", 5);
    top->target = head->Handle();
    top->peer = second->Handle<SceneTestProbe>(); // the second probe on the same object
    inner->target = beacon->Handle();
    inner->peer = top->Handle<SceneTestProbe>();
    inner->SetEnabled(false);
    head->SetActive(false);
    original->SetTag("Opponent");
    model->SetLocalPosition({0, 1, 0});
    world.EndLoadBatch();
    // Drops whatever the original's own hooks wrote, so the lines compared at the end come from
    // the copy alone.
    m_Journal.clear();

    SceneObject* copy = Instantiate(world, original, {10, 0, 0}, EulerToQuat({0, 90, 0}));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->Name(), "Runner");
    EXPECT_EQ(copy->Tag(), "Opponent");
    ExpectNear(copy->Position(), {10, 0, 0});
    ExpectNear(copy->Find("Model")->LocalPosition(), {0, 1, 0});
    EXPECT_FALSE(copy->Find("Model/Head")->ActiveSelf());

    const auto probes = copy->GetAll<SceneTestProbe>();
    ASSERT_EQ(probes.size(), 2u);
    auto* copiedInner = copy->Find("Model")->Get<SceneTestProbe>();
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_EQ(probes[0]->target.Get(), copy->Find("Model/Head")) << "inside the copied tree: the copy";
    // Matching by class alone would find probes[0], the first probe on that object, and top would
    // become its own peer.
    EXPECT_EQ(probes[0]->peer.Get(), probes[1]) << "the second behaviour of its class stays the second";
    EXPECT_EQ(copiedInner->peer.Get(), probes[0]);
    EXPECT_EQ(copiedInner->target.Get(), beacon) << "outside the copied tree: the same object";
    EXPECT_FALSE(copiedInner->Enabled());
    EXPECT_FLOAT_EQ(copiedInner->speed, 5.f);
    EXPECT_EQ(top->target.Get(), head) << "the original is untouched";

    // The copy's hooks saw the copied fields (the disabled behaviour is created too: its object is active).
    EXPECT_EQ(m_Journal, (std::vector<std::string>{
                             "top speed=3 target=Runner/Model/Head peer=second@6",
                             "second speed=6 target=- peer=-",
                             "inner speed=5 target=Beacon peer=top@3",
                         }));
}

} // namespace
