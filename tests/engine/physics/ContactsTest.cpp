// Which contacts the physics hands out, to whom, and what it does when colliders change or go mid-contact.

#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using namespace PhysicsTestKit;

namespace {

// What a builder returns besides the world it fills. An empty hook means that nothing changes
// during the run; a set one captures objects of the world it was built with, so it serves that
// world only.
struct Layout {
    /// Runs before frame `frame` (1-based), for mid-run changes.
    std::function<void(int frame)> before;
};

// One row of the table: the builder fills the world and ties its probes to the journal, the run
// lasts the given number of steps, and the expected list is the whole journal in order.
struct ContactCase {
    const char* name;
    std::function<Layout(World&, Journal&)> build;
    int frames;
    std::vector<std::string> expected;
};

class ContactTable : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactTable, DeliversExactlyTheseContacts) {
    const ContactCase& c = GetParam();
    // Declared before the world, so it is destroyed after it and the probes' pointers to it stay
    // valid to the end.
    Journal journal;
    World world(OneTickPerFrame());
    Layout layout = c.build(world, journal);
    for (int frame = 1; frame <= c.frames; ++frame) {
        // The change comes before the step, so the physics of that same frame already works with
        // it.
        if (layout.before) layout.before(frame);
        world.Step();
    }
    // Compares the full list, so an extra, missing or reordered entry fails as well. An empty
    // expected list demands that no probe wrote anything.
    EXPECT_EQ(journal.entries, c.expected);
}

// The volume spans x from -1 to 1. With gravity off the ball flies straight through it from x =
// -3, which gives one enter and one exit, each told to both sides.
Layout TriggerAgainstSolidBody(World& w, Journal& j) {
    Probe(Box(w, "volume", {0, 0, 0}, Vec3(2.f), true), j);
    SceneObject* ball = w.CreateObject("ball");
    ball->SetPosition({-3, 0, 0});
    ball->AddBehaviour<SphereCollider>();
    Body(ball, {.gravity = false, .velocity = {5, 0, 0}});
    Probe(ball, j);
    return {};
}

// The wall's centre lies inside the volume, so the two overlap from the first step. Neither has a
// body, and without one no contact is handed out, not even for a trigger.
Layout TriggerAgainstStatic(World& w, Journal& j) {
    Probe(Box(w, "volume", {0, 0, 0}, Vec3(2.f), true), j);
    Probe(Box(w, "wall", {0.5f, 0, 0}), j);
    return {};
}

// The boxes span x from -1 to 1 and from -0.5 to 1.5: a deep overlap of two solids that still
// gives nothing, as neither has a body.
Layout TwoStatics(World& w, Journal& j) {
    Probe(Box(w, "a", {0, 0, 0}, Vec3(2.f)), j);
    Probe(Box(w, "b", {0.5f, 0, 0}, Vec3(2.f)), j);
    return {};
}

// A kinematic body counts as a body for triggers. The run ends with the platform still inside, so
// no exit is expected.
Layout KinematicIntoTrigger(World& w, Journal& j) {
    Probe(Box(w, "volume", {0, 0, 0}, Vec3(2.f), true), j);
    SceneObject* platform = Box(w, "platform", {-3, 0, 0});
    Body(platform, {.kinematic = true});
    platform->AddBehaviour<Mover>()->velocity = {5, 0, 0};
    Probe(platform, j);
    return {};
}

// The same start, speed and box sizes as in KinematicIntoTrigger, run for 30 frames instead of 20,
// so the platform surely reaches the wall. The silence therefore comes from the pairing of
// kinematic and static solid, not from a miss.
Layout KinematicIntoStaticSolid(World& w, Journal& j) {
    Probe(Box(w, "wall", {0, 0, 0}, Vec3(2.f)), j);
    SceneObject* platform = Box(w, "platform", {-3, 0, 0});
    Body(platform, {.kinematic = true});
    platform->AddBehaviour<Mover>()->velocity = {5, 0, 0};
    Probe(platform, j);
    return {};
}

// The floor is 1 high and centred at -0.5, so its top is at y = 0. The run goes on long after the
// landing: a contact that flickered at rest would add more entries.
Layout LandsOnFloor(World& w, Journal& j) {
    Probe(Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10}), j);
    SceneObject* crate = Box(w, "crate", {0, 2, 0});
    Body(crate);
    Probe(crate, j);
    return {};
}

Layout SwitchedToTriggerWhileResting(World& w, Journal& j) {
    Probe(Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10}), j);
    // Starts just above the floor, so that it has landed and come to rest well before frame 40.
    SceneObject* crate = Box(w, "crate", {0, 0.6f, 0});
    Body(crate);
    Probe(crate, j);
    // Like a runner that crashed through a wall: its box turns into a trigger and it drops through the floor.
    return {[crate](int frame) {
        // The collision ends without an entry, since collisions have no exit. The overlap then
        // counts as a new trigger pair, which enters at once and exits when the crate has dropped
        // clear of the floor.
        if (frame == 40) crate->Get<BoxCollider>()->SetTrigger(true);
    }};
}

Layout ChildTriggerReachesBody(World& w, Journal& j) {
    Probe(Box(w, "pole", {0, 0, 5}), j);
    SceneObject* runner = Box(w, "runner", {0, 0, 0});
    Body(runner, {.kinematic = true});
    runner->AddBehaviour<Mover>()->velocity = {0, 0, 5};
    Probe(runner, j);
    // The star volume reaches ahead of the runner; the runner stops before its own box gets to the pole.
    SceneObject* star = Box(w, "star", {0, 0, 2}, Vec3(1.f), true, runner);
    Probe(star, j);
    return {[runner](int frame) {
        // By now the star, 2 units ahead, has met the pole. Going on would bring the runner's own
        // box there too and add entries for it.
        if (frame == 26) runner->Get<Mover>()->velocity = Vec3(0.f);
    }};
}

Layout PartOfCompoundIsNamed(World& w, Journal& j) {
    Probe(Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10}), j);
    SceneObject* cart = w.CreateObject("cart");
    cart->SetPosition({0, 1, 0});
    // The low box sits off to one side, so a free cart would tip over on landing and bring the
    // high box down to the floor as well. Frozen rotation keeps the high one in the air.
    Body(cart, {.constraints = RigidBodyConstraints::FREEZE_ROTATION});
    Probe(cart, j);
    Probe(Box(w, "high", {1, 2.5f, 0}, Vec3(1.f), false, cart), j);
    // The cart has a body but no collider. The floor is told of this part by name, and the cart
    // still hears of the landing through its body.
    Probe(Box(w, "low", {-1, 1, 0}, Vec3(1.f), false, cart), j);
    return {};
}

Layout DestroyedInsideTrigger(World& w, Journal& j) {
    Probe(Box(w, "volume", {0, 0, 0}, Vec3(4.f), true), j);
    SceneObject* crate = Box(w, "crate", {0, 0, 0});
    Body(crate, {.gravity = false});
    Probe(crate, j);
    return {[&w, crate](int frame) {
        // Destroying one side drops the pair silently: the volume gets no exit, so game code
        // cannot count on one for each enter.
        if (frame == 5) w.Destroy(crate);
    }};
}

Layout DeactivatedInsideTrigger(World& w, Journal& j) {
    Probe(Box(w, "volume", {0, 0, 0}, Vec3(4.f), true), j);
    SceneObject* crate = Box(w, "crate", {0, 0, 0});
    Body(crate, {.gravity = false});
    Probe(crate, j);
    return {[crate](int frame) {
        // Leaves like a destroyed object, without an exit. The pair is forgotten, so coming back
        // at frame 10 in the same place gives a second enter on both sides.
        if (frame == 5) crate->SetActive(false);
        if (frame == 10) crate->SetActive(true);
    }};
}

Layout DisabledColliderLeaves(World& w, Journal& j) {
    Probe(Box(w, "volume", {0, 0, 0}, Vec3(4.f), true), j);
    SceneObject* crate = Box(w, "crate", {0, 0, 0});
    Body(crate, {.gravity = false});
    Probe(crate, j);
    return {[crate](int frame) {
        // Object and body stay active here; switching off the collider alone is enough to end the
        // pair without an exit.
        if (frame == 5) crate->Get<BoxCollider>()->SetEnabled(false);
    }};
}

Layout BodyGoesColliderStays(World& w, Journal& j) {
    Probe(Box(w, "volume", {0, 0, 0}, Vec3(4.f), true), j);
    SceneObject* crate = Box(w, "crate", {0, 0, 0});
    Body(crate, {.gravity = false});
    Probe(crate, j);
    return {[&w, crate](int frame) {
        // Only the body goes. Both colliders remain and still overlap, but a pair of statics gives
        // no contact, so the trigger pair ends with a proper exit on both sides, unlike when the
        // crate itself is destroyed.
        if (frame == 5) w.Destroy(crate->Get<RigidBody>());
    }};
}

Layout TriggerTurnsSolid(World& w, Journal& j) {
    Probe(Box(w, "volume", {0, 0, 0}, Vec3(4.f), true), j);
    SceneObject* crate = Box(w, "crate", {0, 0, 0});
    Body(crate, {.gravity = false});
    Probe(crate, j);
    return {[&w](int frame) {
        // A change of kind ends one pair and starts another: the exits of the trigger pair come
        // first, then the collision enters, although nothing has moved apart.
        if (frame == 5) w.FindByName("volume")->Get<BoxCollider>()->SetTrigger(false);
    }};
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactTable,
    ::testing::Values(
        ContactCase{"TriggerAgainstSolidBodyEntersThenExits",
                    TriggerAgainstSolidBody,
                    80,
                    {"volume trigger-enter ball", "ball trigger-enter volume", "volume trigger-exit ball",
                     "ball trigger-exit volume"}},
        ContactCase{"TriggerAgainstStaticColliderGivesNothing", TriggerAgainstStatic, 20, {}},
        ContactCase{"TwoStaticCollidersGiveNothing", TwoStatics, 20, {}},
        ContactCase{"KinematicBodyEntersTrigger",
                    KinematicIntoTrigger,
                    20,
                    {"volume trigger-enter platform", "platform trigger-enter volume"}},
        ContactCase{"KinematicBodyAgainstStaticSolidGivesNothing", KinematicIntoStaticSolid, 30, {}},
        ContactCase{"DynamicBodyLandsOnFloorOnce",
                    LandsOnFloor,
                    150,
                    {"floor collision-enter crate", "crate collision-enter floor"}},
        ContactCase{"SwitchedToTriggerWhileRestingFallsThrough",
                    SwitchedToTriggerWhileResting,
                    120,
                    {"floor collision-enter crate", "crate collision-enter floor", "floor trigger-enter crate",
                     "crate trigger-enter floor", "floor trigger-exit crate", "crate trigger-exit floor"}},
        ContactCase{"ChildTriggerReachesBodyObject",
                    ChildTriggerReachesBody,
                    40,
                    {"pole trigger-enter star", "star trigger-enter pole", "runner trigger-enter pole"}},
        ContactCase{"PartOfCompoundIsNamed",
                    PartOfCompoundIsNamed,
                    60,
                    {"floor collision-enter low", "low collision-enter floor", "cart collision-enter floor"}},
        ContactCase{"BodyDestroyedInsideTriggerGivesNoExit",
                    DestroyedInsideTrigger,
                    30,
                    {"volume trigger-enter crate", "crate trigger-enter volume"}},
        ContactCase{"DeactivatedInsideTriggerGivesNoExitAndEntersAgain",
                    DeactivatedInsideTrigger,
                    20,
                    {"volume trigger-enter crate", "crate trigger-enter volume", "volume trigger-enter crate",
                     "crate trigger-enter volume"}},
        ContactCase{"DisabledColliderGivesNoExit",
                    DisabledColliderLeaves,
                    20,
                    {"volume trigger-enter crate", "crate trigger-enter volume"}},
        ContactCase{"BodyRemovedLeavesTwoStaticsSoTheTriggerExits",
                    BodyGoesColliderStays,
                    20,
                    {"volume trigger-enter crate", "crate trigger-enter volume", "volume trigger-exit crate",
                     "crate trigger-exit volume"}},
        ContactCase{"TriggerTurnedSolidGivesExit",
                    TriggerTurnsSolid,
                    20,
                    {"volume trigger-enter crate", "crate trigger-enter volume", "volume trigger-exit crate",
                     "crate trigger-exit volume", "volume collision-enter crate", "crate collision-enter volume"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Contacts, CollisionCarriesPointNormalAndSpeed) {
    Journal j;
    World world(OneTickPerFrame());
    Box(world, "floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject* crate = Box(world, "crate", {0, 3, 0});
    Body(crate, {.constraints = RigidBodyConstraints::FREEZE_ROTATION});
    // The floor has no probe, so the journal holds the crate's side alone.
    ContactProbe* probe = Probe(crate, j);
    world.RunFrames(60);
    // Stops the test here if no collision came, since the checks below read the contact it left in
    // the probe.
    ASSERT_EQ(j.entries, (std::vector<std::string>{"crate collision-enter floor"}));
    const Contact& c = probe->lastCollision;
    EXPECT_NEAR(c.normal.y, 1.f, 1e-3f) << "the normal points from the other collider towards this one";
    EXPECT_NEAR(c.point.y, 0.f, 0.15f) << "at the floor's top, give or take the first step's penetration";
    // It fell 2.5 units: about sqrt(2 g h) = 7 units per second at impact.
    EXPECT_NEAR(c.relativeSpeed, 7.f, 0.5f);
    ASSERT_NE(c.other, nullptr);
    EXPECT_EQ(c.otherObject->Name(), "floor");
}

TEST(Contacts, HooksSkipDisabledBehavioursAndInactiveObjects) {
    Journal j;
    World world(OneTickPerFrame());
    Box(world, "volume", {0, 0, 0}, Vec3(4.f), true);
    SceneObject* runner = Box(world, "runner", {0, 0, 0});
    Body(runner, {.gravity = false});
    // The hook must be skipped for this probe although its object is active and its body takes
    // part in the contact.
    Probe(runner, j)->SetEnabled(false);
    SceneObject* child = Box(world, "child", {0, 0, 0}, Vec3(1.f), true, runner);
    Probe(child, j);
    world.RunFrames(3);
    // The child's own trigger reaches the child's probe and (disabled) the runner's: only the child writes.
    EXPECT_EQ(j.entries, (std::vector<std::string>{"child trigger-enter volume"}));
}

TEST(Contacts, HookThatDeactivatesTheOtherStopsItsSide) {
    // A pick-up that removes the runner on contact: the runner's side of that contact never comes.
    struct Remover : ContactProbe {
        void OnTriggerEnter(const Contact& c) override {
            // Writes the entry first, while the runner is still active.
            ContactProbe::OnTriggerEnter(c);
            // Runs in the middle of handing out this contact: the pickup has been told, the runner
            // not yet. Activity has to be checked again before each side's hook.
            c.otherObject->SetActive(false);
        }
    };
    Journal j;
    World world(OneTickPerFrame());
    SceneObject* pickup = Box(world, "pickup", {0, 0, 0}, Vec3(2.f), true);
    // Added by hand instead of through Probe, because the overriding subclass is needed; the
    // journal must then be set here.
    pickup->AddBehaviour<Remover>()->journal = &j;
    SceneObject* runner = Box(world, "runner", {0, 0, 0});
    Body(runner, {.gravity = false});
    Probe(runner, j);
    world.RunFrames(5);
    EXPECT_EQ(j.entries, (std::vector<std::string>{"pickup trigger-enter runner"}));
    // The pair itself must be gone too, not just its entries.
    EXPECT_EQ(world.GetModule<PhysicsWorld>().ContactCount(), 0u);
}

} // namespace
