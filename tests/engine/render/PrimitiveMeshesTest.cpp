/*
 * Holds every built-in primitive to a table of its documented size and surface. Each row of
 * c_Cases gives a shape's bounds, a function that is zero on its surface and a function for its
 * outward direction. The parameterised tests build the mesh for each row and check its vertices
 * first, then the winding of its triangles. A separate test covers the conversion between shapes
 * and names. A new primitive needs a row here to be covered by the geometry tests.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Engine;

namespace {

// The expectations for one shape. Functions rather than stored points let the same checks run on
// whatever vertices the mesh has, however finely it is divided.
struct PrimitiveCase {
    PrimitiveShape shape;
    Vec3 min, max;
    // Distance of a point from the shape's ideal surface (0 on it).
    std::function<float(const Vec3&)> offSurface;
    // A direction every normal at that point must lean towards (the shapes that close are convex about the origin).
    std::function<Vec3(const Vec3&)> outward;
};

// Zero on the faces of the unit cube and negative inside: for (0.5, 0.2, -0.1) the largest size is
// 0.5, giving 0.
float BoxOff(const Vec3& p) { return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) - 0.5f; }
// Closest point on the Y axis segment from -h to h.
Vec3 AxisPoint(const Vec3& p, float h) { return Vec3(0.f, std::clamp(p.y, -h, h), 0.f); }

const PrimitiveCase c_Cases[] = {
    {PrimitiveShape::BOX, Vec3(-0.5f), Vec3(0.5f), BoxOff, [](const Vec3& p) { return p; }},
    {PrimitiveShape::SPHERE, Vec3(-0.5f), Vec3(0.5f), [](const Vec3& p) { return glm::length(p) - 0.5f; },
     [](const Vec3& p) { return p; }},
    {PrimitiveShape::CAPSULE,
     {-0.5f, -1.f, -0.5f},
     {0.5f, 1.f, 0.5f},
     [](const Vec3& p) { return glm::length(p - AxisPoint(p, 0.5f)) - 0.5f; },
     [](const Vec3& p) { return p; }},
    {PrimitiveShape::CYLINDER,
     {-0.5f, -1.f, -0.5f},
     {0.5f, 1.f, 0.5f},
     // On the side (radius 0.5) or on a cap (|y| = 1, inside the radius).
     [](const Vec3& p) {
         // The middle of a cap, (0, 1, 0), has radial 0 and would read -0.5 by the rule for the
         // side. The cap branch raises that to 0, while a cap point beyond the radius still gives
         // a positive distance.
         const float radial = std::hypot(p.x, p.z);
         return std::abs(p.y) > 0.9999f ? std::max(radial - 0.5f, 0.f) : radial - 0.5f;
     },
     [](const Vec3& p) { return p; }},
    {PrimitiveShape::PLANE,
     {-5.f, 0.f, -5.f},
     {5.f, 0.f, 5.f},
     [](const Vec3& p) { return p.y; },
     [](const Vec3&) { return Vec3(0.f, 1.f, 0.f); }},
    {PrimitiveShape::QUAD,
     {-0.5f, -0.5f, 0.f},
     {0.5f, 0.5f, 0.f},
     [](const Vec3& p) { return p.z; },
     [](const Vec3&) { return Vec3(0.f, 0.f, -1.f); }},
};

class MeshPrimitives : public ::testing::TestWithParam<PrimitiveCase> {};

} // namespace

TEST_P(MeshPrimitives, GeometryMatchesTheDocumentedShape) {
    const PrimitiveCase& c = GetParam();
    const CpuMesh mesh = MakePrimitive(c.shape);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_GT(mesh.TriangleCount(), 0u);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_EQ(mesh.name, PrimitiveName(c.shape));

    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.bounds.min[axis], c.min[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(mesh.bounds.max[axis], c.max[axis], 1e-5f) << "axis " << axis;
    }
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        EXPECT_NEAR(c.offSurface(v.position), 0.f, 1e-4f) << v.position.x << "," << v.position.y << "," << v.position.z;
        // For a closed shape the position itself serves as the outward direction: a box corner
        // (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5. The test asks only for the right side,
        // not for an exact normal.
        EXPECT_GT(glm::dot(v.normal, c.outward(v.position)), 0.f) << "normal points inwards";
        EXPECT_TRUE(v.uv.x >= 0.f && v.uv.x <= 1.f && v.uv.y >= 0.f && v.uv.y <= 1.f);
    }
}

TEST_P(MeshPrimitives, TrianglesAreWoundTowardsTheirNormals) {
    const CpuMesh mesh = MakePrimitive(GetParam().shape);
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Must come before the vertex lookups below, which do not check their indices.
        ASSERT_LT(std::max({a, b, c}), mesh.vertices.size());
        // The cross product of two edges follows the winding, and its length is twice the
        // triangle's area, so it serves both checks below.
        const Vec3 facing = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                       mesh.vertices[c].position - mesh.vertices[a].position);
        ASSERT_GT(glm::length(facing), 1e-7f) << "degenerate triangle " << t / 3;
        const Vec3 normals = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
        // A cosine of 0.5 allows up to 60° between the triangle and the sum of its corner normals,
        // which leaves room for smooth shading on coarse round shapes. Swapping two indices would
        // turn the value negative.
        EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(normals)), 0.5f) << "triangle " << t / 3;
    }
}

// Gives each instance a readable name. GoogleTest accepts only letters, digits and underscores
// here, and the names must be unique, so PrimitiveName has to keep to that.
static std::string ShapeName(const ::testing::TestParamInfo<PrimitiveCase>& shape) {
    return std::string(PrimitiveName(shape.param.shape));
}
INSTANTIATE_TEST_SUITE_P(MeshShapes, MeshPrimitives, ::testing::ValuesIn(c_Cases), ShapeName);

TEST(MeshPrimitiveNames, RoundTripAndRejectUnknown) {
    for (PrimitiveShape shape : c_AllPrimitiveShapes)
        EXPECT_EQ(PrimitiveFromName(PrimitiveName(shape)), shape);
    // The match is exact, so lower case fails here, although mesh names on a MeshRenderer are
    // accepted in any case.
    EXPECT_FALSE(PrimitiveFromName("box").has_value());
    EXPECT_FALSE(PrimitiveFromName("").has_value());
}
