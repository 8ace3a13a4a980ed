// Ray casts and overlap spheres against known layouts: nearest hits, layer masks, triggers, ignoring the caster.

#include "PhysicsTestKit.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace PhysicsTestKit;

namespace {

/// Along +Z from the origin: a trigger "zone" at z = 3, a box "near" at z = 5, a box "far" at z = 10 on the
/// "Walls" layer; each 1 unit deep.
class QueryLayout : public ::testing::Test {
protected:
    // Members are built in the order written, so the world has to come first: the module
    // reference, the layer and the three boxes all take it in their initialisers.
    World world{OneTickPerFrame()};
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    int walls = world.DefineLayer("Walls");
    SceneObject* zone = Box(world, "zone", {0, 0, 3}, Vec3(1.f), true);
    SceneObject* near = Box(world, "near", {0, 0, 5});
    SceneObject* far = Box(world, "far", {0, 0, 10});

    // Only the far box goes onto "Walls"; the mask cases depend on the zone and the near box
    // staying off it.
    void SetUp() override { far->SetLayer(walls); }

    // Reduces a cast to a string, so that hits and misses compare the same way and a failure
    // prints a name. A miss reads "none", so no object in the layout may carry that name.
    std::string FirstHit(const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask, QueryTriggers t,
                         const SceneObject* ignore = nullptr) {
        auto hit = physics.Raycast(origin, dir, maxDistance, mask, t, ignore);
        return hit ? hit->object->Name() : "none";
    }
};

struct RayCase {
    const char* name;
    Vec3 origin;
    float maxDistance;
    bool wallsOnly;
    QueryTriggers triggers;
    const char* ignore; // object name or nullptr
    const char* expected;
};

// QueryLayout already derives from ::testing::Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class RayTable : public QueryLayout, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTable, FindsTheNearestAcceptedCollider) {
    const RayCase& c = GetParam();
    const uint32_t mask = c.wallsOnly ? LayerMask::FromNames(world, {"Walls"}) : LayerMask::c_DefaultRaycastLayers;
    const SceneObject* ignore = c.ignore ? world.FindByName(c.ignore) : nullptr;
    EXPECT_EQ(FirstHit(c.origin, Axis::c_Forward, c.maxDistance, mask, c.triggers, ignore), c.expected);
}

// The boxes are 1 deep, so the near box's front face lies at z = 4.5: a ray of 4.4 falls short of
// it and one of 4.6 reaches it. The ray from z = 5 starts in the middle of the near box and goes
// on to the far one, which ends at z = 10.5, so a start at 11 has nothing ahead. The case names
// become test names and must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayTable,
    ::testing::Values(
        RayCase{"TriggersAreHitByDefault",
                {0, 0, 0},
                PhysicsWorld::c_Infinity,
                false,
                QueryTriggers::DEFAULT,
                nullptr,
                "zone"},
        RayCase{"IgnoringTriggers", {0, 0, 0}, PhysicsWorld::c_Infinity, false, QueryTriggers::IGNORE, nullptr, "near"},
        RayCase{"LayerMaskLeavesOthersOut",
                {0, 0, 0},
                PhysicsWorld::c_Infinity,
                true,
                QueryTriggers::COLLIDE,
                nullptr,
                "far"},
        RayCase{"TooShort", {0, 0, 0}, 4.4f, false, QueryTriggers::IGNORE, nullptr, "none"},
        RayCase{"JustLongEnough", {0, 0, 0}, 4.6f, false, QueryTriggers::IGNORE, nullptr, "near"},
        RayCase{"IgnoredCaster", {0, 0, 0}, PhysicsWorld::c_Infinity, false, QueryTriggers::IGNORE, "near", "far"},
        RayCase{"StartingInsideSkipsThatCollider",
                {0, 0, 5},
                PhysicsWorld::c_Infinity,
                false,
                QueryTriggers::IGNORE,
                nullptr,
                "far"},
        RayCase{
            "BehindEverything", {0, 0, 11}, PhysicsWorld::c_Infinity, false, QueryTriggers::COLLIDE, nullptr, "none"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The direction has length 2, yet the distance must come out in world units: 4.5 to the near box's
// front face, not 2.25 lengths of the direction. The offset of 0.2 in y has to reappear in the hit
// point, and the normal faces back along the ray.
TEST_F(QueryLayout, HitGivesPointNormalDistanceAndBody) {
    auto hit =
        physics.Raycast({0, 0.2f, 0}, {0, 0, 2}, PhysicsWorld::c_Infinity, LayerMask::c_All, QueryTriggers::IGNORE);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->point, Vec3(0, 0.2f, 4.5f)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->normal, Vec3(0, 0, -1)), 0.f, 1e-3f);
    EXPECT_EQ(hit->collider.Get(), near->Get<BoxCollider>());
    EXPECT_FALSE(hit->body) << "a static collider has no body";
}

TEST_F(QueryLayout, RaycastAllIsNearestFirstAndFollowsTheDefault) {
    auto names = [&] {
        std::vector<std::string> out;
        for (const RaycastHit& h : physics.RaycastAll({0, 0, 0}, Axis::c_Forward))
            out.push_back(h.object->Name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"zone", "near", "far"}));
    physics.SetQueriesHitTriggers(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"near", "far"}));
    EXPECT_EQ(FirstHit({0, 0, 0}, Axis::c_Forward, PhysicsWorld::c_Infinity, LayerMask::c_All, QueryTriggers::COLLIDE),
              "zone")
        << "a query can still ask for triggers";
}

TEST_F(QueryLayout, OverlapSphere) {
    auto names = [&](Vec3 center, float radius, uint32_t mask, QueryTriggers t) {
        std::vector<std::string> out;
        for (const Ref<Collider>& c : physics.OverlapSphere(center, radius, mask, t))
            out.push_back(c->Object().Name());
        return out;
    };
    // The sphere spans z 3..5 (plus its edge): it reaches into the zone (2.5..3.5) and the near box (4.5..5.5).
    EXPECT_EQ(names({0, 0, 4}, 1.f, LayerMask::c_All, QueryTriggers::DEFAULT),
              (std::vector<std::string>{"zone", "near"}));
    EXPECT_EQ(names({0, 0, 4}, 1.f, LayerMask::c_All, QueryTriggers::IGNORE), (std::vector<std::string>{"near"}));
    EXPECT_EQ(names({0, 0, 4}, 0.4f, LayerMask::c_All, QueryTriggers::DEFAULT), (std::vector<std::string>{}));
    // This sphere spans z 5..11 and so reaches the near box too, which ends at 5.5; only the mask
    // keeps it out of the result.
    EXPECT_EQ(names({0, 0, 8}, 3.f, LayerMask::FromNames(world, {"Walls"}), QueryTriggers::DEFAULT),
              (std::vector<std::string>{"far"}));
}

// No step runs here, so a query has to take in colliders added or changed since the last one. The
// late box's front face at z = 0.5 makes it the first solid hit; once it is a trigger, IGNORE
// skips it along with the zone, and the near box comes first again.
TEST_F(QueryLayout, NewAndChangedCollidersCountBeforeAnyStep) {
    Box(world, "late", {0, 0, 1});
    EXPECT_EQ(FirstHit({0, 0, 0}, Axis::c_Forward, PhysicsWorld::c_Infinity, LayerMask::c_All, QueryTriggers::IGNORE),
              "late");
    world.FindByName("late")->Get<BoxCollider>()->SetTrigger(true);
    EXPECT_EQ(FirstHit({0, 0, 0}, Axis::c_Forward, PhysicsWorld::c_Infinity, LayerMask::c_All, QueryTriggers::IGNORE),
              "near");
}

TEST_F(QueryLayout, BadQueriesFindNothingAndSayItOnce) {
    LogCapture log;
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, Vec3(0.f)));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, Vec3(0.f)));
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 5}, -1.f).empty());
    // One warning covers all three calls so far: the repeated cast does not add a second, and
    // neither does the negative radius.
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "no usable direction"));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, Axis::c_Forward, 0.f)) << "a zero-length ray hits nothing";
}

TEST(Queries, BodyPartsAreHitAsThemselves) {
    World world(OneTickPerFrame());
    SceneObject* runner = world.CreateObject("runner");
    runner->SetPosition({0, 0, 5});
    RigidBody* body = Body(runner, {.gravity = false});
    SceneObject* left = Box(world, "left", {-1, 0, 5}, Vec3(1.f), false, runner);
    SceneObject* right = Box(world, "right", {1, 0, 5}, Vec3(1.f), false, runner);
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    for (SceneObject* side : {left, right}) {
        // Each ray starts 5 units in front of its own box, at x = -1 or x = 1, so it can meet only
        // that side. The hit names the child that was struck, while the body is the one on the
        // parent.
        auto hit = physics.Raycast(side->Position() - Vec3(0, 0, 5), Axis::c_Forward);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object.Get(), side);
        EXPECT_EQ(hit->body.Get(), body);
    }
    EXPECT_EQ(physics.OverlapSphere({1, 0, 5}, 0.2f).size(), 1u);
}

// Unlike a new collider, a moved one keeps its old place for queries until the world steps: after
// the move from z = 5 to z = 8 its face is still found at 4.5, and at 7.5 only after the second
// step.
TEST(Queries, QueriesSeePosesAsOfTheLastStep) {
    World world(OneTickPerFrame());
    SceneObject* wall = Box(world, "wall", {0, 0, 5});
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    world.Step();
    wall->SetPosition({0, 0, 8});
    EXPECT_NEAR(physics.Raycast({0, 0, 0}, Axis::c_Forward)->distance, 4.5f, 1e-3f);
    world.Step();
    EXPECT_NEAR(physics.Raycast({0, 0, 0}, Axis::c_Forward)->distance, 7.5f, 1e-3f);
}

TEST(Queries, ScaleAppliesToShapes) {
    World world(OneTickPerFrame());
    SceneObject* wide = Box(world, "wide", {0, 0, 0});
    wide->SetLocalScale({4, 1, 1});
    SceneObject* ball = world.CreateObject("ball");
    ball->SetPosition({0, 0, 10});
    ball->SetLocalScale({1, 3, 1});
    ball->AddBehaviour<SphereCollider>()->SetRadius(1.f);
    world.Step();
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    EXPECT_NEAR(physics.Raycast({-10, 0, 0}, Axis::c_Right)->distance, 8.f, 1e-3f);
    EXPECT_TRUE(physics.Raycast({1.9f, 5, 0}, -Axis::c_Up));
    EXPECT_FALSE(physics.Raycast({2.1f, 5, 0}, -Axis::c_Up));
    EXPECT_NEAR(physics.Raycast({0, 10, 10}, -Axis::c_Up)->distance, 7.f, 1e-3f) << "the largest axis scales a radius";
}

TEST(Queries, MeshCollidersAreOneSidedUnlessConvex) {
    World world(OneTickPerFrame());
    SceneObject* floor = world.CreateObject("floor");
    auto* mesh = floor->AddBehaviour<MeshCollider>();
    mesh->SetMesh("Plane");
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    EXPECT_TRUE(physics.Raycast({0, 5, 0}, -Axis::c_Up)) << "from the front";
    EXPECT_FALSE(physics.Raycast({0, -5, 0}, Axis::c_Up)) << "a triangle mesh is not hit from behind";
    mesh->SetConvex(true);
    EXPECT_TRUE(physics.Raycast({0, -5, 0}, Axis::c_Up)) << "its convex hull is solid from both sides";
}

} // namespace
