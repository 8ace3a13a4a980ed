// Rigid bodies: gravity, game code setting positions, constraints, kinematic bodies, impulses and forces, and
// colliders finding their body.

#include "PhysicsTestKit.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace PhysicsTestKit;

namespace {

/// A runner as the race moves it: every physics tick its position goes forward along its facing.
class Runner : public Behaviour {
    ENGINE_CLASS(Runner, Behaviour)
public:
    float speed = 8.f;
    void OnPhysicsTick() override {
        // Adds to the position physics left behind, so a fall in y carries on and only the way
        // along the facing is game code's doing: 8 * 0.02 = 0.16 units per tick.
        Object().SetPosition(Object().Position() + Object().Forward() * speed * GetTime().deltaTime);
    }
};

// The top face is at y = 0, so the centre of an upright body resting on it is at half the body's
// height.
SceneObject* Floor(World& w) { return Box(w, "floor", {0, -0.5f, 0}, {400, 1, 400}); }

TEST(RigidBody, FreeFallIsOneBulletStepPerTick) {
    World world(OneTickPerFrame());
    SceneObject* ball = world.CreateObject("ball");
    ball->SetPosition({0, 100, 0});
    ball->AddBehaviour<SphereCollider>();
    RigidBody* body = Body(ball);
    world.RunFrames(50);
    // Semi-implicit Euler over 50 steps of 0.02 s: v = g t, y drops by g dt² n (n + 1) / 2.
    EXPECT_NEAR(body->Velocity().y, -9.81f, 1e-3f);
    // 50 * 51 / 2 = 1275, which makes a drop of about 5.003. The exact curve g t² / 2 would give
    // 4.905, so the tolerance tells 50 steps of 0.02 s from a finer or coarser division of the
    // same second.
    EXPECT_NEAR(ball->Position().y, 100.f - 9.81f * 0.0004f * 1275.f, 1e-3f);
}

TEST(RigidBody, RunnerSetEveryTickStillFallsAndRestsOnTheFloor) {
    World world(OneTickPerFrame());
    Floor(world);
    SceneObject* runner = Box(world, "runner", {0, 3, 0}, {1, 2, 1});
    runner->SetEuler({0, 90, 0}); // facing +X
    // With rotation frozen, contact with the floor cannot turn the runner. That matters because it
    // moves along its facing: a change of yaw would bend its path away from +X.
    Body(runner, {.constraints = RigidBodyConstraints::FREEZE_ROTATION});
    runner->AddBehaviour<Runner>();
    world.RunFrames(100); // 2 s
    EXPECT_NEAR(runner->Position().y, 1.f, 0.05f) << "its box (2 high) stands on the floor";
    EXPECT_NEAR(runner->Position().x, 16.f, 1e-2f) << "8 units per second along its facing, not slowed by the floor";
    EXPECT_NEAR(runner->Position().z, 0.f, 1e-3f);
    world.RunFrames(100);
    EXPECT_NEAR(runner->Position().y, 1.f, 0.05f) << "it does not sink";
    EXPECT_NEAR(runner->Get<RigidBody>()->Velocity().y, 0.f, 0.05f);
    EXPECT_NEAR(YawDegrees(runner->Rotation()), 90.f, 1e-2f);
}

TEST(RigidBody, TeleportKeepsVelocity) {
    World world(OneTickPerFrame());
    SceneObject* ball = world.CreateObject("ball");
    ball->AddBehaviour<SphereCollider>();
    RigidBody* body = Body(ball, {.gravity = false, .velocity = {0, 0, 5}});
    world.RunFrames(10);
    ball->SetPosition({50, 0, 0});
    world.Step();
    // One step at 5 units per second adds 0.1 to z from the new place; the 1 unit covered before
    // the teleport must not show.
    EXPECT_NEAR(glm::distance(ball->Position(), Vec3(50, 0, 0.1f)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(body->Velocity(), Vec3(0, 0, 5)), 0.f, 1e-4f);
}

struct ConstraintCase {
    const char* name;
    RigidBodyConstraints constraints;
    bool falls;
    bool turns;
};

class BodyConstraints : public ::testing::TestWithParam<ConstraintCase> {};

TEST_P(BodyConstraints, LimitWhatPhysicsMoves) {
    const ConstraintCase& c = GetParam();
    World world(OneTickPerFrame());
    Floor(world);
    // Dropped on one corner, with a spin: a free box turns as it lands.
    SceneObject* crate = Box(world, "crate", {0, 3, 0});
    crate->SetEuler({30, 0, 20});
    const Quat start = crate->Rotation();
    RigidBody* body = Body(crate, {.constraints = c.constraints});
    // Spin and impulse go to the frozen cases too, so the constraints have to hold against these
    // as well as against gravity.
    body->SetAngularVelocity({0, 3, 0});
    body->AddImpulse({1, 0, 0});
    world.RunFrames(60);
    EXPECT_EQ(crate->Position().y < 2.f, c.falls);
    // The dot product of two rotations is the cosine of half the angle between them, so 0.999
    // means a turn of about 5 degrees. The absolute value is needed because q and -q are the same
    // rotation.
    EXPECT_EQ(std::abs(glm::dot(crate->Rotation(), start)) < 0.999f, c.turns);
    // Game code can place any body, frozen or not.
    crate->SetPosition({5, 10, 5});
    world.Step();
    EXPECT_NEAR(crate->Position().x, 5.f, 0.05f) << "teleported, moving on at its own velocity";
}

INSTANTIATE_TEST_SUITE_P(Cases, BodyConstraints,
                         ::testing::Values(ConstraintCase{"None", RigidBodyConstraints::NONE, true, true},
                                           ConstraintCase{"FreezeRotation", RigidBodyConstraints::FREEZE_ROTATION, true,
                                                          false},
                                           ConstraintCase{"FreezeAll", RigidBodyConstraints::FREEZE_ALL, false, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(RigidBody, ImpulseForceAndDrag) {
    World world(OneTickPerFrame());
    SceneObject* o = world.CreateObject("o");
    o->AddBehaviour<SphereCollider>();
    RigidBody* body = Body(o, {.gravity = false});
    body->SetMass(2.f);
    body->AddImpulse({0, 0, 2});
    EXPECT_NEAR(body->Velocity().z, 1.f, 1e-5f) << "an impulse changes the velocity at once";
    // On a mass of 2 this force gives an acceleration of 5, and 0.02 s of it adds 0.1. If the
    // force were kept for the second step, the velocity would grow to 0.2.
    body->AddForce({10, 0, 0});
    world.Step();
    EXPECT_NEAR(body->Velocity().x, 10.f / 2.f * 0.02f, 1e-5f) << "a force acts for one step";
    world.Step();
    EXPECT_NEAR(body->Velocity().x, 0.1f, 1e-5f) << "and is gone after it";
    body->SetDrag(5.f);
    body->SetVelocity({0, 0, 10});
    world.Step();
    // Drag takes off a straight 5 * 0.02 = 10% in the step, leaving 9; an exponential decay would
    // leave about 9.05, outside the tolerance.
    EXPECT_NEAR(body->Velocity().z, 10.f * (1.f - 5.f * 0.02f), 1e-3f);
}

// The pusher gains 0.1 units per tick. Its front face starts at x = 0.5 and the crate's facing
// side at 1.5, so they meet after about 10 ticks and the other 10 push the crate. Gravity stays on
// for the pusher, so its unchanged y shows that a kinematic body ignores it.
TEST(RigidBody, KinematicFollowsItsObjectAndPushes) {
    World world(OneTickPerFrame());
    SceneObject* pusher = Box(world, "pusher", {0, 0, 0}, {1, 1, 1});
    Body(pusher, {.kinematic = true});
    pusher->AddBehaviour<Mover>()->velocity = {5, 0, 0};
    SceneObject* crate = Box(world, "crate", {2, 0, 0});
    RigidBody* crateBody = Body(crate, {.gravity = false});
    world.RunFrames(20); // 0.4 s at 5 units per second
    EXPECT_NEAR(pusher->Position().x, 2.f, 1e-4f)
        << "physics never moves a kinematic body, and gravity does not pull it";
    EXPECT_NEAR(pusher->Position().y, 0.f, 1e-6f);
    EXPECT_GT(crate->Position().x, 2.5f) << "the crate was pushed out of the way";
    EXPECT_GT(crateBody->Velocity().x, 1.f);
}

TEST(RigidBody, CollidersBelongToTheNearestBody) {
    World world(OneTickPerFrame());
    SceneObject* runner = Box(world, "runner", {0, 0, 0});
    RigidBody* runnerBody = Body(runner, {.gravity = false});
    // The hammer has neither a body nor a collider, so the nearest body above the head is the
    // runner's, two levels up.
    SceneObject* hammer = world.CreateObject("hammer", runner);
    SceneObject* head = Box(world, "head", {0, 0, 2}, Vec3(0.5f), false, hammer);
    world.Step();
    EXPECT_EQ(runner->Get<BoxCollider>()->AttachedBody(), runnerBody);
    EXPECT_EQ(head->Get<BoxCollider>()->AttachedBody(), runnerBody);
    // As the hammer swings: its head gets a body of its own at run time, frozen, and still goes with the runner.
    head->SetTag("Hammer");
    RigidBody* headBody = Body(head, {.constraints = RigidBodyConstraints::FREEZE_ALL});
    EXPECT_EQ(head->Get<BoxCollider>()->AttachedBody(), headBody);
    runnerBody->SetVelocity({0, 0, 5});
    // In 10 ticks at 5 units per second the runner covers 1 unit, and the head goes from z = 2 to
    // 3 as its descendant, although its own body is frozen. The ray back from z = 10 then meets
    // the head's face at 3 + 0.25.
    world.RunFrames(10);
    EXPECT_NEAR(runner->Position().z, 1.f, 1e-4f);
    EXPECT_NEAR(head->Position().z, 3.f, 1e-4f);
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    auto hit = physics.Raycast({0, 0, 10}, -Axis::c_Forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.Get(), head);
    EXPECT_EQ(hit->body.Get(), headBody);
    EXPECT_NEAR(hit->point.z, 3.25f, 1e-3f) << "the head's collider moved with it";
    // Without any body its collider is static and stays where it is.
    world.Destroy(headBody);
    world.Destroy(runnerBody);
    world.Step();
    EXPECT_EQ(head->Get<BoxCollider>()->AttachedBody(), nullptr);
    const float z = head->Position().z;
    world.RunFrames(5);
    EXPECT_EQ(head->Position().z, z);
    EXPECT_NEAR(physics.Raycast({0, 0, 10}, -Axis::c_Forward)->point.z, z + 0.25f, 1e-3f);
}

TEST(RigidBody, MassMustBePositive) {
    World world(OneTickPerFrame());
    SceneObject* o = world.CreateObject("crate");
    RigidBody* body = Body(o);
    LogCapture log;
    // A refused mass leaves the body at the value it had, 1 for a new body, and the error names
    // the object.
    body->SetMass(0.f);
    EXPECT_EQ(body->Mass(), 1.f);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "'crate'"));
}

TEST(RigidBody, FieldsWrittenByFilesTakeEffect) {
    World world(OneTickPerFrame());
    SceneObject* o = world.CreateObject("crate");
    o->AddBehaviour<SphereCollider>();
    RigidBody* body = Body(o);
    // SetField answers with an error text, which is empty when the value was taken. The unknown
    // name "FROZEN" must be refused and leave FREEZE_ALL in place, as the checks after the run
    // show.
    EXPECT_EQ(body->SetField("constraints", "FREEZE_ALL"), "");
    EXPECT_EQ(body->SetField("useGravity", false), "");
    EXPECT_NE(body->SetField("constraints", "FROZEN"), "");
    world.RunFrames(10);
    EXPECT_EQ(body->Constraints(), RigidBodyConstraints::FREEZE_ALL);
    EXPECT_NEAR(o->Position().y, 0.f, 1e-6f);
    EXPECT_EQ(body->GetField("constraints"), "FREEZE_ALL");
}

TEST(RigidBody, HoneyBlockGivesWayWhenItsMeshTurnsConvexThenTrigger) {
    World world(OneTickPerFrame());
    SceneObject* block = world.CreateObject("block");
    block->SetPosition({0, -0.5f, 0});
    block->SetLocalScale({4, 1, 4});
    auto* mesh = block->AddBehaviour<MeshCollider>();
    SceneObject* runner = Box(world, "runner", {0, 1.5f, 0}, {1, 2, 1});
    Body(runner, {.constraints = RigidBodyConstraints::FREEZE_ROTATION});
    world.RunFrames(50);
    EXPECT_NEAR(runner->Position().y, 1.f, 0.05f) << "it stands on the block's triangles";
    // Convex goes on before trigger, and further down trigger goes off before convex, so at no
    // moment is the mesh a trigger without being convex. Keep that order when changing these
    // lines.
    mesh->SetConvex(true);
    mesh->SetTrigger(true);
    world.RunFrames(50);
    EXPECT_LT(runner->Position().y, -3.f) << "it fell through";
    mesh->SetTrigger(false);
    mesh->SetConvex(false);
    runner->SetPosition({0, 1.5f, 0});
    // A teleport keeps the velocity, which after a second of falling is nearly 10 units per second
    // downwards. Cleared, the runner drops the last 0.5 units from rest.
    runner->Get<RigidBody>()->SetVelocity(Vec3(0.f));
    world.RunFrames(50);
    EXPECT_NEAR(runner->Position().y, 1.f, 0.05f) << "solid again";
}

TEST(RigidBody, NonConvexMeshOnAMovingBodyCollidesAsItsHull) {
    World world(OneTickPerFrame());
    Floor(world);
    SceneObject* rock = world.CreateObject("rock");
    rock->SetPosition({0, 2, 0});
    rock->AddBehaviour<MeshCollider>()->SetMesh("Sphere");
    // The capture has to start before the body is added, since it is the body that makes the
    // triangle mesh collide as its hull and brings the warning.
    LogCapture log;
    Body(rock);
    world.RunFrames(100);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "convex hull"));
    EXPECT_NEAR(rock->Position().y, 0.5f, 0.05f) << "a ball of diameter 1 resting on the floor";
}

} // namespace

namespace {

// Each expected z is the part's face towards the ray: 0 + 0.5, then 3 + 0.5, then 3 + 1.5 once it
// is 3 deep, then 0 + 1.5 with the cart at -3. Each change is followed by a step, as queries see
// poses as of the last one.
TEST(RigidBody, PartsFollowTheirObjectsOnTheBody) {
    World world(OneTickPerFrame());
    SceneObject* cart = world.CreateObject("cart");
    Body(cart, {.gravity = false});
    SceneObject* part = Box(world, "part", {0, 0, 0}, Vec3(1.f), false, cart);
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    auto hitZ = [&] { return physics.Raycast({0, 0, 20}, -Axis::c_Forward)->point.z; };
    world.Step();
    EXPECT_NEAR(hitZ(), 0.5f, 1e-3f);
    part->SetLocalPosition({0, 0, 3}); // off the body's origin
    world.Step();
    EXPECT_NEAR(hitZ(), 3.5f, 1e-3f);
    part->SetLocalScale({1, 1, 3});
    world.Step();
    EXPECT_NEAR(hitZ(), 4.5f, 1e-3f);
    cart->SetPosition({0, 0, -3});
    world.Step();
    EXPECT_NEAR(hitZ(), 1.5f, 1e-3f);
}

} // namespace
