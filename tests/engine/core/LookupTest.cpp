// The World's lookups (the tag index and the per-type lists) and the pose stamps: they must answer exactly as a
// walk over every object would, in creation order, as objects are made, tagged, re-tagged, switched off and
// destroyed, and as behaviours come and go.

#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

/// Something behaviours of several classes share, as game code looks for interfaces.
class ISteerable {
public:
    virtual ~ISteerable() = default;
    virtual int Lane() const = 0;
};

class Walker : public Behaviour {
    ENGINE_CLASS(Walker, Behaviour)
};

class Runner : public Walker, public ISteerable {
    ENGINE_CLASS(Runner, Walker)
public:
    int Lane() const override { return lane; }
    int lane = 0;
};

/// Hooks by inheritance: a ticking base, a class that only inherits the tick, one with a private override, and one
/// without a table of its own.
class Ticker : public Behaviour {
    ENGINE_CLASS(Ticker, Behaviour)
public:
    void OnFrame() override { ++frames; }
    int frames = 0;
};
class InheritsTick : public Ticker {
    ENGINE_CLASS(InheritsTick, Ticker)
};
class PrivateTick : public Walker {
    ENGINE_CLASS(PrivateTick, Walker)
public:
    int frames = 0;

private:
    void OnFrame() override { ++frames; }
};
class NoTableTick : public Walker {
public:
    void OnPhysicsTick() override { ++ticks; }
    int ticks = 0;
};

std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const SceneObject* o : objects)
        names.push_back(o->Name());
    return names;
}

template <class T> std::vector<std::string> OwnerNames(const std::vector<T*>& found) {
    std::vector<std::string> names;
    for (const T* t : found)
        names.push_back(dynamic_cast<const Behaviour*>(t)->Object().Name());
    return names;
}

TEST(WorldLookup, TagsAnswerInCreationOrderAsObjectsAreTaggedSwitchedOffAndDestroyed) {
    World world;
    std::vector<SceneObject*> objects;
    for (const char* name : {"A", "B", "C", "D"})
        objects.push_back(world.CreateObject(name));
    SceneObject *a = objects[0], *b = objects[1], *c = objects[2], *d = objects[3];
    // Tagged out of creation order: the answer is still in creation order.
    d->SetTag("Opponent");
    b->SetTag("Opponent");
    c->SetTag("Opponent");
    EXPECT_EQ(Names(world.FindAllWithTag("Opponent")), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(world.FindWithTag("Opponent"), b);

    // Re-tagged: leaves one list, joins the other at its place by creation.
    c->SetTag("Player");
    a->SetTag("Opponent");
    EXPECT_EQ(Names(world.FindAllWithTag("Opponent")), (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(world.FindWithTag("Player"), c);
    EXPECT_EQ(Names(world.FindAllWithTag("Untagged")), std::vector<std::string>{});

    // Switched off: skipped, and back in its place when switched on.
    a->SetActive(false);
    EXPECT_EQ(world.FindWithTag("Opponent"), b);
    a->SetActive(true);
    EXPECT_EQ(world.FindWithTag("Opponent"), a);

    // Destroyed: gone from the answers at once, though it goes only at the end of the frame.
    world.Destroy(a);
    EXPECT_EQ(world.FindWithTag("Opponent"), b);
    world.Step();
    EXPECT_EQ(Names(world.FindAllWithTag("Opponent")), (std::vector<std::string>{"B", "D"}));
    // An object made after the destruction joins at the end, re-tagging a child to a new tag works too.
    SceneObject* e = world.CreateObject("E", d);
    e->SetTag("Opponent");
    EXPECT_EQ(Names(world.FindAllWithTag("Opponent")), (std::vector<std::string>{"B", "D", "E"}));
    world.Destroy(d); // with its child
    world.Step();
    EXPECT_EQ(Names(world.FindAllWithTag("Opponent")), (std::vector<std::string>{"B"}));
    EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);
}

TEST(WorldLookup, TypeListsFollowBehavioursMadeAndRemovedAfterTheFirstAsk) {
    World world;
    SceneObject* first = world.CreateObject("First");
    first->AddBehaviour<Runner>()->lane = 1;
    world.CreateObject("Walker")->AddBehaviour<Walker>();
    // The first asks make the lists.
    EXPECT_EQ(OwnerNames(world.FindAll<Runner>()), (std::vector<std::string>{"First"}));
    EXPECT_EQ(OwnerNames(world.FindAll<Walker>()), (std::vector<std::string>{"First", "Walker"}));
    EXPECT_EQ(OwnerNames(world.FindAll<ISteerable>()), (std::vector<std::string>{"First"}));

    // Made later: joins every list of its class, in creation order.
    SceneObject* second = world.CreateObject("Second");
    Runner* secondRunner = second->AddBehaviour<Runner>();
    secondRunner->lane = 2;
    SceneObject* third = world.CreateObject("Third");
    third->AddBehaviour<Runner>()->lane = 3;
    EXPECT_EQ(OwnerNames(world.FindAll<ISteerable>()), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(world.FindAll<ISteerable>()[1]->Lane(), 2) << "the interface pointer is the behaviour's own";
    EXPECT_EQ(OwnerNames(world.FindAll<Walker>()), (std::vector<std::string>{"First", "Walker", "Second", "Third"}));

    // Inactive objects are left out unless asked for.
    second->SetActive(false);
    EXPECT_EQ(OwnerNames(world.FindAll<Runner>()), (std::vector<std::string>{"First", "Third"}));
    EXPECT_EQ(OwnerNames(world.FindAll<Runner>(true)), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(world.FindFirst<ISteerable>()->Lane(), 1);

    // Removed behaviours and destroyed objects drop out at once and stay out after the frame's end; the frame
    // loop still reaches every behaviour left.
    world.Destroy(static_cast<Behaviour*>(secondRunner));
    world.Destroy(first);
    EXPECT_EQ(OwnerNames(world.FindAll<Runner>(true)), (std::vector<std::string>{"Third"}));
    world.Step();
    EXPECT_EQ(OwnerNames(world.FindAll<Walker>(true)), (std::vector<std::string>{"Walker", "Third"}));
    EXPECT_EQ(world.FindFirst<ISteerable>()->Lane(), 3);
    second->AddBehaviour<Runner>()->lane = 4;
    EXPECT_EQ(OwnerNames(world.FindAll<Runner>(true)), (std::vector<std::string>{"Third", "Second"}))
        << "the behaviours' creation order: Second's new runner was made last";
    int behaviours = 0;
    for (const Behaviour* b : world.AllBehaviours())
        behaviours += b ? 1 : 0;
    EXPECT_EQ(behaviours, 3);
}

TEST(WorldLookup, OnlyHooksAClassLeavesAsTheyAreAreSkipped) {
    EXPECT_FALSE(Walker::StaticClass().hooks.frame);
    EXPECT_FALSE(Walker::StaticClass().hooks.overlay);
    EXPECT_TRUE(Ticker::StaticClass().hooks.frame);
    EXPECT_FALSE(Ticker::StaticClass().hooks.physicsTick);
    EXPECT_TRUE(InheritsTick::StaticClass().hooks.frame) << "an inherited override still ticks";

    WorldDesc desc;
    desc.fixedFrameTime = 0.02f; // one physics tick a frame
    World world(desc);
    SceneObject* o = world.CreateObject("O");
    auto* inherits = o->AddBehaviour<InheritsTick>();
    auto* hidden = o->AddBehaviour<PrivateTick>();
    auto* untabled = o->AddBehaviour<NoTableTick>();
    world.RunFrames(3);
    EXPECT_EQ(inherits->frames, 3);
    EXPECT_EQ(hidden->frames, 3) << "a private override cannot be seen, so it is called";
    EXPECT_EQ(untabled->ticks, 3) << "a class showing its base's table may override anything";
}

TEST(WorldLookup, APoseWriteReachesEveryDescendantWithoutTouchingIt) {
    World world;
    SceneObject* root = world.CreateObject("Root");
    SceneObject* middle = world.CreateObject("Middle", root);
    SceneObject* leaf = world.CreateObject("Leaf", middle);
    SceneObject* sibling = world.CreateObject("Sibling", root);
    middle->SetLocalPosition({0.f, 1.f, 0.f});
    leaf->SetLocalPosition({0.f, 0.f, 2.f});
    EXPECT_EQ(leaf->Position(), Vec3(0.f, 1.f, 2.f));
    const uint64_t leafVersion = leaf->PoseVersion();

    sibling->SetLocalPosition({5.f, 0.f, 0.f});
    EXPECT_EQ(leaf->PoseVersion(), leafVersion) << "a sibling's move is not the leaf's";

    root->SetLocalPosition({10.f, 0.f, 0.f});
    EXPECT_NE(leaf->PoseVersion(), leafVersion);
    EXPECT_EQ(leaf->Position(), Vec3(10.f, 1.f, 2.f)) << "the cached matrix follows the root's move";
    root->SetLocalRotation(AngleAxis(glm::radians(90.f), Axis::c_Up));
    EXPECT_NEAR(glm::distance(leaf->Position(), Vec3(12.f, 1.f, 0.f)), 0.f, 1e-5f);

    // Re-parenting is a pose change of its own, even under a parent that has not moved for long.
    const uint64_t beforeMove = leaf->PoseVersion();
    leaf->SetParent(sibling, true);
    EXPECT_NE(leaf->PoseVersion(), beforeMove);
    EXPECT_NEAR(glm::distance(leaf->Position(), Vec3(12.f, 1.f, 0.f)), 0.f, 1e-5f);
    sibling->SetLocalPosition({6.f, 0.f, 0.f});
    EXPECT_NEAR(glm::distance(leaf->Position(), Vec3(12.f, 1.f, -1.f)), 0.f, 1e-5f);
}

} // namespace
