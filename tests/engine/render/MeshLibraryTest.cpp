/*
 * Checks the life of mesh ids in MeshLibrary: primitives that cannot be removed, added meshes
 * whose ids stop working once the mesh is removed, and model files read once per path. Each test
 * builds its own library, so no ids or names carry over between tests. An id that compares equal
 * must lead to the same mesh, and a failed lookup gives null, an empty optional or an unset id.
 */
#include "engine/render/MeshLibrary.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;

TEST(MeshLibrary, PrimitivesAreThereByShapeAndName) {
    MeshLibrary library;
    for (PrimitiveShape shape : c_AllPrimitiveShapes) {
        const MeshId id = library.Primitive(shape);
        ASSERT_NE(library.Get(id), nullptr);
        EXPECT_EQ(library.Find(PrimitiveName(shape)), id);
        EXPECT_FALSE(library.Remove(id)) << "primitives stay";
    }
    const auto box = library.Bounds(library.Primitive(PrimitiveShape::BOX));
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->Size(), Vec3(1.f));
}

TEST(MeshLibrary, RemovedMeshReadsStaleEvenWhenItsSlotIsReused) {
    MeshLibrary library;
    CpuMesh mesh = MakePrimitive(PrimitiveShape::QUAD);
    mesh.name = "sign";
    const MeshId first = library.Add(mesh);
    ASSERT_EQ(library.Find("sign"), first);

    EXPECT_TRUE(library.Remove(first));
    // Removing a stale id a second time must report false. Every way to the mesh is then checked,
    // because the name table and the slot could go out of step.
    EXPECT_FALSE(library.Remove(first));
    EXPECT_EQ(library.Get(first), nullptr);
    EXPECT_FALSE(library.Bounds(first).has_value());
    EXPECT_FALSE(library.Find("sign").IsSet());

    // The same CpuMesh can be renamed and added again, so Add leaves the caller's copy usable.
    mesh.name = "flag";
    const MeshId second = library.Add(mesh);
    EXPECT_EQ(second.index, first.index) << "the slot is reused";
    // Both ids hold the same index, so comparison has to involve more than the index. Otherwise
    // the old id would now open the "flag" mesh.
    EXPECT_NE(second, first);
    EXPECT_EQ(library.Get(first), nullptr);
    EXPECT_NE(library.Get(second), nullptr);
    EXPECT_EQ(library.Get(MeshId{}), nullptr);
}

TEST(MeshLibrary, ModelsLoadOncePerPathAndABadFileIsReportedOnce) {
    const TestSupport::TempFolder folder;
    const auto good = folder.Write("wedge.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // One position but three corners: corner 1 is valid and corner 2 is the first to fail, hence
    // "vertex 2 of 1" below.
    const auto bad = folder.Write("broken.obj", "v 0 0 0\nf 1 2 3\n");

    MeshLibrary library;
    LogCapture log;
    const MeshId wedge = library.LoadModel(good);
    ASSERT_NE(library.Get(wedge), nullptr);
    EXPECT_EQ(library.LoadModel(good), wedge);
    EXPECT_EQ(library.Find(good.string()), wedge);

    EXPECT_FALSE(library.LoadModel(bad).IsSet());
    EXPECT_FALSE(library.LoadModel(bad).IsSet());
    EXPECT_FALSE(library.LoadModel(folder / "missing.obj").IsSet());
    // Three failed calls give two errors: one for the first load of broken.obj, none for its
    // repeat, one for the missing file.
    ASSERT_EQ(log.Count(LogLevel::ERROR), 2);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "broken.obj' line 2: face refers to vertex 2 of 1"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "missing.obj': the file cannot be opened"));
}
