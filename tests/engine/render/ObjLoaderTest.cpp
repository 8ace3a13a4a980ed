/*
 * Feeds OBJ text straight to ObjLoader::Parse, with no files involved, and checks the mesh or the
 * error that comes back in an ObjResult. The good inputs cover shared corners, polygon splitting,
 * relative indices and absent normals or uvs. The bad ones check that the message names the model,
 * the line and the offending value. A result's mesh is read only after Ok() has been asserted,
 * since it is dereferenced like a pointer.
 */
#include "engine/render/ObjLoader.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A unit square made of one quad face (split in two) and a triangle on top, sharing corners.
constexpr const char* c_House = R"(# a tiny house front
mtllib house.mtl
o front
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0.5 1.5 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vt 0.5 1
vn 0 0 -2
s off
usemtl wall
f 1/1/1 2/2/1 3/3/1 4/4/1
f 4/4/1 3/3/1 5/5/1
)";

} // namespace

TEST(ObjLoader, ReadsPositionsUvsNormalsAndSplitsPolygons) {
    const ObjResult result = ObjLoader::Parse(c_House, "house.obj");
    ASSERT_TRUE(result.Ok()) << result.error;
    const CpuMesh& mesh = *result.mesh;
    EXPECT_EQ(mesh.name, "house.obj");
    EXPECT_EQ(mesh.TriangleCount(), 3u);
    // The two faces list 4 + 3 = 7 corners, but 4/4/1 and 3/3/1 occur in both, which leaves 5
    // distinct ones.
    EXPECT_EQ(mesh.vertices.size(), 5u) << "corners with the same position, uv and normal are shared";
    EXPECT_EQ(mesh.bounds.min, Vec3(0.f));
    // The roof corner at (0.5, 1.5, 0) sets the upper y, so the bounds must include the last
    // position too.
    EXPECT_EQ(mesh.bounds.max, Vec3(1.f, 1.5f, 0.f));
    // The quad is a fan from its first corner, in the file's winding.
    const std::vector<uint32_t> firstTwo(mesh.indices.begin(), mesh.indices.begin() + 6);
    EXPECT_EQ(firstTwo, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    // Vertices are numbered in order of first use: 5/5/1 is the fifth new corner and lands at
    // index 4 with the uv of the last vt line.
    EXPECT_EQ(mesh.vertices[4].uv, Vec2(0.5f, 1.f));
    for (const MeshVertex& v : mesh.vertices)
        EXPECT_EQ(v.normal, Vec3(0.f, 0.f, -1.f)) << "normalised";
}

// With three positions read so far, -3 -2 -1 mean vertices 1, 2 and 3. The edges (0, 1, 0) and (1,
// 0, 0) have the cross product (0, 0, -1), which is the normal expected at every corner.
TEST(ObjLoader, NegativeIndicesAndMissingNormals) {
    // Relative indices; no normals, so each corner gets the face's. Wound so that the face looks along -Z.
    const ObjResult result = ObjLoader::Parse("v 0 0 0\nv 0 1 0\nv 1 0 0\nf -3 -2 -1\n", "relative");
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(result.mesh->TriangleCount(), 1u);
    for (const MeshVertex& v : result.mesh->vertices)
        EXPECT_EQ(v.normal, Vec3(0.f, 0.f, -1.f));

    // In 1//1 the uv is left out, so it must read as zero. The line ends in \r\n, and the \r must
    // not spoil the last corner, 3//1.
    const ObjResult slashes = ObjLoader::Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\r\n", "crlf");
    ASSERT_TRUE(slashes.Ok()) << slashes.error;
    EXPECT_EQ(slashes.mesh->vertices[0].normal, Vec3(0.f, 0.f, 1.f));
    EXPECT_EQ(slashes.mesh->vertices[0].uv, Vec2(0.f));
}

TEST(ObjLoader, BadFilesGiveAMessageNamingTheLine) {
    struct Case {
        // Printed when a case fails, to tell which row it was.
        const char* what;
        const char* text;
        // A part of the expected message, not all of it: most rows start at "line" and leave out
        // the model's name.
        const char* error;
    };
    const Case cases[] = {
        {"vertex out of range", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n",
         "model 'm.obj' line 4: face refers to vertex 9 of 3"},
        {"uv out of range", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n",
         "line 5: face refers to texture coordinate 2 of 1"},
        {"bad number", "v 0 zero 0\n", "line 1: 'zero' is not a number"},
        {"short vertex", "v 0 0\n", "line 1: a position needs 3 numbers"},
        {"two corners", "v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least 3 corners, this one has 2"},
        {"index zero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "line 4: '0' is not a vertex index"},
        {"no faces", "v 0 0 0\n", "model 'm.obj': no faces"},
        {"empty", "", "model 'm.obj': no faces"},
    };
    for (const Case& c : cases) {
        const ObjResult result = ObjLoader::Parse(c.text, "m.obj");
        EXPECT_FALSE(result.Ok()) << c.what;
        // Searches for the expected text anywhere in the error, so wording around it may change
        // without breaking the row.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": got \"" << result.error << "\"";
    }
}
