// Rays against turned and stretched boxes, the queries the race workload's runners make all the time. The physics
// hits boxes with an exact test of its own; Bullet's general ray test is the witness of which rays hit at all, and
// of the distance to within its tolerance (its convex cast stops once within 0.01 units of the box, which along a
// glancing ray at a corner is a few hundredths short).

#include "PhysicsTestKit.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Engine;
using namespace PhysicsTestKit;

namespace {

/// Bullet's own distance along a ray from `from` to `to` to a box of `halfExtents` at `position`, `rotation`.
std::optional<float> BulletRay(const Vec3& halfExtents, const Vec3& position, const Quat& rotation, const Vec3& from,
                               const Vec3& to) {
    btBoxShape shape(btVector3(halfExtents.x, halfExtents.y, halfExtents.z));
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                                         btVector3(position.x, position.y, position.z)));
    const btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
    btCollisionWorld::ClosestRayResultCallback result(a, b);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), a),
                                    btTransform(btQuaternion::getIdentity(), b), &object, &shape,
                                    object.getWorldTransform(), result);
    if (!result.hasHit()) return std::nullopt;
    return result.m_closestHitFraction * glm::distance(from, to);
}

struct BoxCase {
    const char* name;
    Vec3 position;
    Vec3 euler; // degrees
    Vec3 size;
    Vec3 scale;
    bool onBody; // a runner's box (its body's own shape) rather than a static one
};

class TurnedBoxRays : public ::testing::TestWithParam<BoxCase> {};

TEST_P(TurnedBoxRays, HitWhereTheRayFirstTouches) {
    const BoxCase& c = GetParam();
    World world(OneTickPerFrame());
    SceneObject* box = Box(world, "box", c.position, c.size);
    box->SetEuler(c.euler);
    box->SetLocalScale(c.scale);
    if (c.onBody) Body(box, {.gravity = false});
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    const Vec3 half = glm::abs(c.size * c.scale) * 0.5f;
    const Quat rotation = box->Rotation();
    // How far a point lies outside the box (negative inside).
    auto outsideBy = [&](const Vec3& p) {
        const Vec3 local = glm::abs(glm::inverse(rotation) * (p - c.position)) - half;
        return std::max({local.x, local.y, local.z});
    };

    int hits = 0, cases = 0;
    // Rays from 26 directions around the box, aimed at points across it and beside it; some start inside it, some
    // end short of it.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                if (dx == 0 && dy == 0 && dz == 0) continue;
                const Vec3 dir = glm::normalize(Vec3(dx, dy, dz));
                for (const Vec3 aim : {Vec3(0.f), Vec3(0.3f, -0.2f, 0.1f), Vec3(2.5f, 0.4f, -0.7f)})
                    for (const float back : {8.f, 0.2f}) {
                        const Vec3 target = c.position + rotation * (aim * half);
                        const Vec3 from = target - dir * back;
                        for (const float length : {16.f, 3.f}) {
                            SCOPED_TRACE(::testing::Message() << "dir " << dx << dy << dz << " aim " << aim.x
                                                              << " back " << back << " length " << length);
                            ++cases;
                            const auto expected = BulletRay(half, c.position, rotation, from, from + dir * length);
                            const auto hit = physics.Raycast(from, dir, length);
                            ASSERT_EQ(hit.has_value(), expected.has_value());
                            if (!hit) continue;
                            ++hits;
                            EXPECT_EQ(hit->object.Get(), box);
                            EXPECT_NEAR(glm::distance(hit->point, from + dir * hit->distance), 0.f, 1e-4f);
                            EXPECT_GE(hit->distance, *expected - 1e-4f);
                            EXPECT_LE(hit->distance, *expected + 0.05f);
                            // The hit is where the ray first touches the box: on its surface, outside just before.
                            EXPECT_NEAR(outsideBy(hit->point), 0.f, 2e-4f);
                            EXPECT_GT(outsideBy(from + dir * (hit->distance - 2e-3f)), 0.f);
                            // The normal is that of a face the point lies on (one of two on an edge).
                            const Vec3 local = glm::inverse(rotation) * (hit->point - c.position);
                            bool onThatFace = false;
                            for (int k = 0; k < 3; ++k) {
                                Vec3 face(0.f);
                                face[k] = local[k] > 0.f ? 1.f : -1.f;
                                onThatFace |= std::abs(std::abs(local[k]) - half[k]) < 2e-4f &&
                                              glm::distance(hit->normal, rotation * face) < 1e-4f;
                            }
                            EXPECT_TRUE(onThatFace)
                                << "normal " << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
                        }
                    }
            }
    // The table means something only with hits and misses both.
    EXPECT_GT(hits, cases / 8);
    EXPECT_LT(hits, cases - cases / 8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnedBoxRays,
    ::testing::Values(BoxCase{"Upright", {0, 0, 0}, {0, 0, 0}, {1, 2, 1}, {1, 1, 1}, false},
                      BoxCase{"WallAlongTheCourse", {3, 1, 25}, {0, 16.7f, 0}, {1, 3, 12}, {1, 1, 1}, false},
                      BoxCase{"TiltedAndStretched", {-2, 0.5f, 4}, {35, 20, -50}, {1, 1, 1}, {2, 0.5f, 3}, false},
                      BoxCase{"RunnerTurnedOnItsBody", {1, 0.5f, -2}, {0, -72, 0}, {1, 2, 1}, {1, 1, 1}, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A file of boxes one behind another, half of them runners (bodies) and half static, made in a scrambled order: the
// nearest one is found from every start, however the broadphase meets them, and RaycastAll still finds them all.
TEST(RaceWorkloadRays, NearestOfAFileOfBoxes) {
    World world(OneTickPerFrame());
    constexpr int c_Count = 10;
    for (const int k : {7, 2, 9, 0, 5, 3, 8, 1, 6, 4}) {
        SceneObject* box = Box(world, "box " + std::to_string(k), {0.2f * (k % 3 - 1), 0.5f, 4.f * k}, {1, 2, 1});
        if (k % 2 == 0) Body(box, {.gravity = false});
    }
    world.RunFrames(3);
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    for (int first = 0; first < c_Count; ++first) {
        SCOPED_TRACE("from in front of box " + std::to_string(first));
        const Vec3 origin{0.f, 0.5f, 4.f * first - 3.f};
        const auto hit = physics.Raycast(origin, Axis::c_Forward, 50.f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->Name(), "box " + std::to_string(first));
        EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
        const std::vector<RaycastHit> all = physics.RaycastAll(origin, Axis::c_Forward, 50.f);
        ASSERT_EQ(static_cast<int>(all.size()), c_Count - first);
        for (int k = first; k < c_Count; ++k)
            EXPECT_EQ(all[k - first].object->Name(), "box " + std::to_string(k));
    }
}

} // namespace
