// The built-in collision meshes: the sizes of the render's primitives, and triangles facing outwards.

#include "engine/physics/CollisionMesh.h"
#include "engine/core/Log.h"

#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct MeshCase {
    const char* name;
    Vec3 min, max;
    bool closed; // every triangle faces away from the centre
};

class CollisionMeshes : public ::testing::TestWithParam<MeshCase> {};

TEST_P(CollisionMeshes, HaveTheirSizeAndFaceOutwards) {
    const MeshCase& c = GetParam();
    const auto mesh = CollisionMesh::Primitive(c.name);
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->TriangleCount(), 0u);
    ASSERT_EQ(mesh->corners.size() % 3, 0u);
    // Start far outside the expected sizes, so that the first corner replaces both bounds.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : mesh->corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    EXPECT_NEAR(glm::distance(lo, c.min), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(hi, c.max), 0.f, 1e-4f);
    for (size_t i = 0; i < mesh->corners.size(); i += 3) {
        const Vec3 &a = mesh->corners[i], &b = mesh->corners[i + 1], &cc = mesh->corners[i + 2];
        const Vec3 n = glm::cross(b - a, cc - a);
        // Plane and Quad lie in a plane through the origin, where the product below is zero
        // whichever way they face; their direction has its own test.
        if (c.closed) {
            // The sum of the corners is three times the triangle's middle, seen from the mesh
            // centre at the origin. On the box's top face that sum has y = 1.5, so an upward n
            // gives a positive product and a flipped winding a negative one.
            EXPECT_GT(glm::dot(n, a + b + cc), 0.f) << "triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CollisionMeshes,
                         ::testing::Values(MeshCase{"Box", Vec3(-0.5f), Vec3(0.5f), true},
                                           MeshCase{"Sphere", Vec3(-0.5f), Vec3(0.5f), true},
                                           MeshCase{"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                                           MeshCase{"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                                           MeshCase{"Plane", {-5, 0, -5}, {5, 0, 5}, false},
                                           MeshCase{"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(CollisionMeshFaces, FlatOnesFaceTheirWay) {
    auto normal = [](const char* name) {
        const auto mesh = CollisionMesh::Primitive(name);
        return glm::normalize(glm::cross(mesh->corners[1] - mesh->corners[0], mesh->corners[2] - mesh->corners[0]));
    };
    EXPECT_NEAR(glm::distance(normal("Plane"), Vec3(0, 1, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(normal("Quad"), Vec3(0, 0, -1)), 0.f, 1e-5f);
    EXPECT_FALSE(CollisionMesh::Primitive("box")) << "names are exact";
}

TEST(MeshColliders, BadMeshesAreNamedAndFallBackToABox) {
    World world(PhysicsTestKit::OneTickPerFrame());
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    LogCapture log;
    SceneObject* odd = world.CreateObject("odd");
    // Two points cannot make a triangle, so this collider has to fall back.
    odd->AddBehaviour<MeshCollider>()->SetPoints({{0, 0, 0}, {1, 0, 0}});
    SceneObject* unknown = world.CreateObject("unknown");
    unknown->SetPosition({5, 0, 0});
    unknown->AddBehaviour<MeshCollider>()->SetMesh("Teapot");
    // A unit box at the origin has its top at 0.5, so a ray from 5 travels 4.5. The other object
    // stands at x = 5 to give each ray its own box. No step has run yet: the colliders must answer
    // a query straight away.
    EXPECT_NEAR(physics.Raycast({0, 5, 0}, -Axis::c_Up)->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(physics.Raycast({5, 5, 0}, -Axis::c_Up)->distance, 4.5f, 1e-3f);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "'odd' has 2 points"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "'unknown' names no known mesh 'Teapot'"));
}

TEST(MeshColliders, PointsMakeTheMesh) {
    World world(PhysicsTestKit::OneTickPerFrame());
    SceneObject* ramp = world.CreateObject("ramp");
    // One triangle facing +Y over x, z in 0..4.
    ramp->AddBehaviour<MeshCollider>()->SetPoints({{0, 1, 0}, {0, 1, 4}, {4, 1, 0}});
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    // The corner order gives edges (0, 0, 4) and (4, 0, 0), whose cross product is (0, 16, 0): up,
    // towards the ray. From 5 down to y = 1 is 4.
    EXPECT_NEAR(physics.Raycast({1, 5, 1}, -Axis::c_Up)->distance, 4.f, 1e-3f);
    // Within the 4 by 4 bounds but past the slanted edge, as 3.5 + 3.5 is more than 4; a box in
    // the mesh's place would be hit here.
    EXPECT_FALSE(physics.Raycast({3.5f, 5, 3.5f}, -Axis::c_Up)) << "outside the triangle";
}

} // namespace
