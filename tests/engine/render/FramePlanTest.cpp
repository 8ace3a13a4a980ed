#include "engine/render/detail/FramePlan.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ViewMath.h"
#include "engine/render/detail/GlRenderDevice.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace Engine;

namespace {

// A camera at the origin looking along +Z, and a shadow sphere round the first 30 m ahead.
RenderFrame MakeFrame() {
    RenderFrame frame;
    frame.camera.view = LookAtView(Vec3(0.f), {0.f, 0.f, 1.f});
    frame.camera.projection = PerspectiveProjection(60.f, 0.5625f, 0.1f, 200.f);
    frame.sun.direction = {0.f, -1.f, 0.f};
    frame.shadows.center = {0.f, 0.f, 5.f};
    frame.shadows.radius = 15.f;
    return frame;
}

DrawItem Item(const MeshLibrary& meshes, Vec3 position, float alpha = 1.f) {
    DrawItem item;
    item.mesh = meshes.Primitive(PrimitiveShape::BOX);
    item.world = glm::translate(Mat4(1.f), position);
    item.colour = {1.f, 0.5f, 0.2f, alpha};
    return item;
}

} // namespace

TEST(RenderFramePlan, CullsSortsAndCountsWhatTheFrameDraws) {
    NullRenderDevice device;
    const MeshLibrary& meshes = device.Meshes();
    RenderFrame frame = MakeFrame();
    frame.items = {
        Item(meshes, {0.f, 0.f, 40.f}),       // 0 opaque, far (outside the shadow sphere)
        Item(meshes, {0.f, 0.f, 5.f}),        // 1 opaque, near
        Item(meshes, {0.f, 0.f, -6.f}),       // 2 behind the camera: culled, but still casts (inside the sphere)
        Item(meshes, {0.f, 0.f, 8.f}, 0.5f),  // 3 see-through, nearer
        Item(meshes, {0.f, 0.f, 12.f}, 0.5f), // 4 see-through, farther
        Item(meshes, {0.f, 0.f, 300.f}),      // 5 past the far plane and the shadow sphere
    };
    frame.items.push_back(frame.items[1]);
    frame.items.back().mesh = MeshId{}; // 6 unset mesh
    frame.items.push_back(frame.items[1]);
    frame.items.back().castShadow = false; // 7 drawn, casts nothing
    frame.sprites.push_back({.position = {0.f, 1.f, 10.f}});
    frame.blobShadows = {{.position = {0.f, -1.f, 5.f}}, {.position = {0.f, -1.f, -40.f}}};

    const detail::FramePlan plan(frame, meshes);
    ASSERT_EQ(plan.Opaque().size(), 3u);
    EXPECT_EQ(plan.Opaque().front().item, &frame.items[1]) << "opaque nearest first";
    EXPECT_EQ(plan.Opaque().back().item, &frame.items[0]);
    ASSERT_EQ(plan.Blended().size(), 3u);
    EXPECT_EQ(plan.Blended()[0].item, &frame.items[4]) << "blended farthest first, sprites among them";
    EXPECT_EQ(plan.Blended()[1].sprite, &frame.sprites[0]);
    EXPECT_EQ(plan.Blended()[2].item, &frame.items[3]);

    std::vector<const DrawItem*> casters;
    for (const auto& caster : plan.Casters())
        casters.push_back(caster.item);
    EXPECT_EQ(casters,
              (std::vector<const DrawItem*>{&frame.items[1], &frame.items[2], &frame.items[3], &frame.items[4]}));

    device.Draw(frame);
    const RenderStats& stats = device.LastStats();
    EXPECT_EQ(stats.itemsDrawn, 5);
    EXPECT_EQ(stats.itemsCulled, 2);
    EXPECT_EQ(stats.itemsMissing, 1);
    EXPECT_EQ(stats.shadowCasters, 4);
    EXPECT_EQ(stats.spritesDrawn, 1);
    EXPECT_EQ(stats.blobShadowsDrawn, 1);
    EXPECT_EQ(stats.triangles, 5 * 12);
    EXPECT_TRUE(device.ReadPixels().Empty());
    EXPECT_EQ(device.UiTexture(device.Textures().White()), 0u);
}

TEST(RenderFramePlan, ShadowsOffMeansNoCasters) {
    NullRenderDevice device;
    RenderFrame frame = MakeFrame();
    frame.items = {Item(device.Meshes(), {0.f, 0.f, 5.f})};
    for (auto turnOff :
         {+[](RenderFrame& f) { f.shadows.enabled = false; }, +[](RenderFrame& f) { f.shadows.strength = 0.f; },
          +[](RenderFrame& f) { f.sun.intensity = 0.f; }}) {
        RenderFrame copy = frame;
        turnOff(copy);
        const detail::FramePlan plan(copy, device.Meshes());
        EXPECT_FALSE(plan.ShadowsOn());
        EXPECT_TRUE(plan.Casters().empty());
    }
}

TEST(RenderFramePlan, ShadowMapCoversTheSphereAndSnapsToTexels) {
    NullRenderDevice device;
    RenderFrame frame = MakeFrame();
    frame.sun.direction = {0.4f, -0.8f, 0.3f};
    const detail::FramePlan plan(frame, device.Meshes(), 1024);
    EXPECT_NEAR(plan.ShadowTexelSize(), 30.f / 1024.f, 1e-6f);
    // The centre and points on the sphere's rim across the light land inside the map.
    const Mat4& light = plan.LightViewProjection();
    for (const Vec3 p : {frame.shadows.center, frame.shadows.center + Vec3(14.f, 0.f, 0.f),
                         frame.shadows.center + Vec3(0.f, 0.f, -14.f)}) {
        const Vec4 clip = light * Vec4(p, 1.f);
        EXPECT_LE(std::abs(clip.x / clip.w), 1.f);
        EXPECT_LE(std::abs(clip.y / clip.w), 1.f);
        EXPECT_GT(clip.z / clip.w, -1.f);
        EXPECT_LT(clip.z / clip.w, 1.f);
    }
    // Moving the centre by less than a texel moves the map by whole texels only (no shimmering).
    RenderFrame moved = frame;
    moved.shadows.center.x += 0.3f * plan.ShadowTexelSize();
    const detail::FramePlan next(moved, device.Meshes(), 1024);
    const Vec4 a = plan.LightViewProjection() * Vec4(0.f, 0.f, 0.f, 1.f);
    const Vec4 b = next.LightViewProjection() * Vec4(0.f, 0.f, 0.f, 1.f);
    const float texelsMoved = (b.x - a.x) * 512.f; // clip units → texels (2 clip units span 1024 texels)
    EXPECT_NEAR(texelsMoved, std::round(texelsMoved), 1e-2f);
}

TEST(RenderFramePlan, ACrowdOfTheSameMeshesCostsTheDrawCallsOfOne) {
    NullRenderDevice device;
    const MeshLibrary& meshes = device.Meshes();
    // Each "runner": a box body, a sphere head, and a mirrored box (a left arm made by a negative scale).
    auto crowd = [&](int runners) {
        RenderFrame frame = MakeFrame();
        for (int i = 0; i < runners; ++i) {
            const Vec3 at{0.25f * float(i % 5 - 2), 0.f, 6.f + float(i / 5)};
            frame.items.push_back(Item(meshes, at));
            frame.items.back().colour = {float(i % 3) / 2.f, 0.5f, 0.5f, 1.f}; // colours go per instance
            frame.items.push_back(Item(meshes, at + Vec3(0.f, 1.f, 0.f)));
            frame.items.back().mesh = meshes.Primitive(PrimitiveShape::SPHERE);
            frame.items.push_back(Item(meshes, at + Vec3(0.5f, 0.f, 0.f)));
            frame.items.back().world = glm::scale(frame.items.back().world, Vec3(-1.f, 1.f, 1.f));
        }
        return frame;
    };
    const RenderFrame one = crowd(1), many = crowd(40);
    const detail::FramePlan planOne(one, meshes), planMany(many, meshes);
    ASSERT_EQ(planMany.OpaqueBatches().size(), 3u) << "box, sphere, mirrored box";
    EXPECT_EQ(planMany.CasterBatches().size(), 3u);
    EXPECT_EQ(planMany.Stats().drawCalls, planOne.Stats().drawCalls) << "draw calls do not grow with the crowd";
    EXPECT_EQ(planOne.Stats().drawCalls, 3 + 3 + 1) << "opaque and shadow batches, and the sky";
    size_t instances = 0;
    for (const detail::PlannedBatch& batch : planMany.OpaqueBatches()) {
        instances += batch.items.size();
        for (const DrawItem* item : batch.items) {
            EXPECT_EQ(item->mesh, batch.meshId);
            EXPECT_EQ(glm::determinant(glm::mat3(item->world)) < 0.f, batch.mirrored);
        }
    }
    EXPECT_EQ(instances, planMany.Opaque().size()) << "every opaque mesh in view is in exactly one batch";
    EXPECT_EQ(planMany.OpaqueBatches().front().items.front(), planMany.Opaque().front().item)
        << "batches in the order of their nearest member";

    // A texture of its own makes a batch of its own; see-through meshes are drawn one by one, back to front.
    RenderFrame textured = crowd(2);
    textured.items[0].texture = device.Textures().White();
    textured.items[4].colour.a = 0.5f; // the second runner's head
    const detail::FramePlan planTextured(textured, meshes);
    EXPECT_EQ(planTextured.OpaqueBatches().size(), 4u);
    EXPECT_EQ(planTextured.Stats().drawCalls, 4 + 3 + 1 + 1);

    // Sprites one after another with the same texture (a dust cloud) go in one call.
    RenderFrame dusty = crowd(1);
    for (int i = 0; i < 30; ++i)
        dusty.sprites.push_back({.position = {0.f, 0.5f, 5.f + 0.1f * float(i)}, .size = {0.2f, 0.2f}});
    const detail::FramePlan planDusty(dusty, meshes);
    ASSERT_EQ(planDusty.BlendRuns().size(), 1u);
    EXPECT_TRUE(planDusty.BlendRuns()[0].sprites);
    EXPECT_EQ(planDusty.BlendRuns()[0].count, 30u);
    EXPECT_EQ(planDusty.Stats().drawCalls, planOne.Stats().drawCalls + 1);
}

// -- what is left out, and what is drawn coarser ------------------------------------------------------------------

namespace {

// A unit sphere (bounding sphere radius √3/2) seen by MakeFrame's camera on a 540 × 960 screen spans this many
// pixels of radius at `distance` metres.
float SpherePixels(float distance) {
    return 0.5f * std::sqrt(3.f) * (1.f / std::tan(glm::radians(30.f))) * 480.f / distance;
}

size_t SphereTriangles(int segments) { return MakePrimitive(PrimitiveShape::SPHERE, segments).TriangleCount(); }

} // namespace

TEST(RenderFramePlan, SmallRoundMeshesAreDrawnWithCoarserStandIns) {
    NullRenderDevice device;
    const MeshLibrary& meshes = device.Meshes();
    // The distance at which a level takes over, from its size on screen.
    auto switchAt = [](float belowPixels) { return SpherePixels(1.f) / belowPixels; };
    const auto& levels = RenderDevice::c_RoundDetail;
    struct Case {
        float distance;
        float detailScale;
        int segments; // of the sphere drawn
    };
    const Case cases[] = {
        {3.f, 1.f, c_FullRoundSegments},
        {switchAt(levels[0].first) * 0.98f, 1.f, c_FullRoundSegments}, // just before the first switch
        {switchAt(levels[0].first) * 1.02f, 1.f, levels[0].second},    // just after it
        {switchAt(levels[1].first) * 1.02f, 1.f, levels[1].second},
        {switchAt(levels[1].first) * 1.02f, 0.f, c_FullRoundSegments}, // detail scale 0: always in full
        {switchAt(levels[0].first) * 1.02f, 5.f, levels[1].second},    // a larger scale switches nearer
    };
    for (const Case& c : cases) {
        RenderFrame frame = MakeFrame();
        frame.environment.fogEnd = 0.f; // no fog: nothing is culled for distance
        frame.environment.detailScale = c.detailScale;
        frame.shadows.center = {0.f, 0.f, c.distance};
        frame.items = {Item(meshes, {0.f, 0.f, c.distance})};
        frame.items[0].mesh = meshes.Primitive(PrimitiveShape::SPHERE);
        const detail::FramePlan plan(frame, meshes, 2048, &device.Detail());
        ASSERT_EQ(plan.Opaque().size(), 1u) << c.distance;
        EXPECT_EQ(plan.Opaque()[0].mesh->TriangleCount(), SphereTriangles(c.segments))
            << "at " << c.distance << " m, scale " << c.detailScale;
        EXPECT_EQ(plan.Stats().triangles, int64_t(SphereTriangles(c.segments))) << "counts what is drawn";
        ASSERT_EQ(plan.Casters().size(), 1u);
        EXPECT_EQ(plan.Casters()[0].meshId, plan.Opaque()[0].meshId) << "the shadow uses the same stand-in";
        EXPECT_EQ(plan.Stats().itemsSimplified, c.segments == c_FullRoundSegments ? 0 : 1);
    }

    // A box has no stand-ins; a crowd of spheres over every distance costs one batch per level, not per sphere.
    RenderFrame crowd = MakeFrame();
    crowd.camera.projection = PerspectiveProjection(60.f, 0.5625f, 0.1f, 400.f);
    crowd.environment.fogEnd = 0.f;
    for (int i = 0; i < 60; ++i) {
        crowd.items.push_back(Item(meshes, {0.f, 0.f, 2.f + 5.f * float(i)}));
        crowd.items.push_back(crowd.items.back());
        crowd.items.back().mesh = meshes.Primitive(PrimitiveShape::SPHERE);
    }
    const detail::FramePlan plan(crowd, meshes, 2048, &device.Detail());
    EXPECT_EQ(plan.OpaqueBatches().size(), 1u + 1u + levels.size()) << "boxes, and spheres at each level";
}

TEST(MeshDetail, PicksTheSmallestLevelAboveTheSizeAndForgetsStaleMeshes) {
    MeshLibrary meshes;
    const MeshId full = meshes.Add(MakePrimitive(PrimitiveShape::SPHERE));
    const MeshId coarse = meshes.Add(MakePrimitive(PrimitiveShape::SPHERE, 8));
    const MeshId coarser = meshes.Add(MakePrimitive(PrimitiveShape::SPHERE, 4));
    MeshDetail detail;
    detail.SetLevels(full, {{coarser, 5.f}, {coarse, 20.f}, {MeshId{}, 50.f}, {coarse, 0.f}}); // bad levels dropped
    ASSERT_EQ(detail.Levels(full).size(), 2u);
    EXPECT_EQ(detail.Pick(full, 30.f), full);
    EXPECT_EQ(detail.Pick(full, 19.f), coarse);
    EXPECT_EQ(detail.Pick(full, 4.f), coarser);
    EXPECT_EQ(detail.Pick(full, 19.f, 0.f), full) << "scale 0: always in full";
    EXPECT_EQ(detail.Pick(coarse, 1.f), coarse) << "a mesh without levels is its own";
    meshes.Remove(full);
    const MeshId reused = meshes.Add(MakePrimitive(PrimitiveShape::BOX));
    EXPECT_EQ(reused.index, full.index);
    EXPECT_EQ(detail.Pick(reused, 1.f), reused) << "a new mesh in the old slot has no levels";
}

TEST(RenderFramePlan, LeavesOutWhatFogHidesAndWhatIsTooSmallToShow) {
    NullRenderDevice device;
    const MeshLibrary& meshes = device.Meshes();
    RenderFrame frame = MakeFrame(); // fog 45 .. 160 m, far plane 200 m
    frame.items = {
        Item(meshes, {0.f, 0.f, 150.f}), // 0 in the fog, still showing
        Item(meshes, {0.f, 0.f, 170.f}), // 1 wholly past the fog's end
        Item(meshes, {0.f, 0.f, 10.f}),  // 2 a speck
    };
    frame.items[2].world = glm::scale(frame.items[2].world, Vec3(0.0004f));
    frame.sprites = {{.position = {0.f, 0.f, 150.f}}, {.position = {0.f, 0.f, 170.f}}};
    frame.blobShadows = {{.position = {0.f, -1.f, 150.f}}, {.position = {0.f, -1.f, 170.f}}};
    const detail::FramePlan plan(frame, meshes);
    ASSERT_EQ(plan.Opaque().size(), 1u);
    EXPECT_EQ(plan.Opaque()[0].item, &frame.items[0]);
    EXPECT_EQ(plan.Stats().itemsCulled, 2);
    EXPECT_EQ(plan.Stats().spritesDrawn, 1);
    EXPECT_EQ(plan.Stats().blobShadowsDrawn, 1);

    frame.environment.fogEnd = frame.environment.fogStart; // no fog: the far plane ends the view
    const detail::FramePlan clear(frame, meshes);
    EXPECT_EQ(clear.Opaque().size(), 2u);
    EXPECT_EQ(clear.Stats().spritesDrawn, 2);
}

TEST(RenderFramePlan, SeeThroughThingsOfAKindShareACallWhereOrderAllows) {
    NullRenderDevice device;
    const MeshLibrary& meshes = device.Meshes();
    // Column by column, back to front: a see-through box on the left and a see-through sphere on the right, at
    // every depth; a puff of dust (sprites) in the middle.
    RenderFrame frame = MakeFrame();
    for (int i = 0; i < 20; ++i) {
        const float z = 40.f - float(i);
        frame.items.push_back(Item(meshes, {-6.f, 0.f, z}, 0.5f));
        frame.items.push_back(Item(meshes, {6.f, 0.f, z}, 0.5f));
        frame.items.back().mesh = meshes.Primitive(PrimitiveShape::SPHERE);
        frame.sprites.push_back({.position = {0.f, 0.f, z + 0.5f}, .size = {0.3f, 0.3f}});
    }
    const detail::FramePlan plan(frame, meshes);
    ASSERT_EQ(plan.BlendRuns().size(), 3u) << "boxes, spheres and sprites: one call each";
    for (const detail::PlannedBlendRun& run : plan.BlendRuns())
        for (size_t i = run.first + 1; i < run.first + run.count; ++i)
            EXPECT_GE(plan.Blended()[i - 1].depth, plan.Blended()[i].depth) << "back to front within a call";
    EXPECT_EQ(plan.Stats().drawCalls, 1 + 3) << "the sky, and three stretches (see-through things cast nothing)";

    // Where things overlap on screen, the order wins over batching: box, sphere in front of it, box in front of
    // both, all on the axis.
    RenderFrame stacked = MakeFrame();
    stacked.items = {Item(meshes, {0.f, 0.f, 30.f}, 0.5f), Item(meshes, {0.f, 0.f, 20.f}, 0.5f),
                     Item(meshes, {0.f, 0.f, 10.f}, 0.5f)};
    stacked.items[1].mesh = meshes.Primitive(PrimitiveShape::SPHERE);
    const detail::FramePlan order(stacked, meshes);
    ASSERT_EQ(order.BlendRuns().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(order.Blended()[i].item, &stacked.items[i]) << "farthest first";

    // See-through meshes on the ground (contact shadows) go under every other see-through thing, in one call for
    // the lot even where they overlap (one kind): each runner's disc over the one behind it.
    RenderFrame grounded = stacked;
    for (DrawItem& item : grounded.items) {
        item.onGround = item.mesh == meshes.Primitive(PrimitiveShape::BOX);
        item.castShadow = false;
    }
    const detail::FramePlan ground(grounded, meshes);
    ASSERT_EQ(ground.OnGround().size(), 2u);
    EXPECT_EQ(ground.OnGround()[0].item, &grounded.items[0]) << "back to front";
    EXPECT_EQ(ground.OnGroundRuns().size(), 1u);
    ASSERT_EQ(ground.Blended().size(), 1u);
    EXPECT_EQ(ground.Stats().drawCalls, 1 + 1 + 1) << "the sky, the discs, the sphere";

    // A sprite between two dust puffs that overlaps neither lets them share a call; one that lies over the
    // second one splits them.
    for (const float x : {5.f, 0.f}) {
        RenderFrame dust = MakeFrame();
        dust.sprites = {{.position = {0.f, 0.f, 20.f}},
                        {.texture = device.Textures().White(), .position = {x, 0.f, 15.f}},
                        {.position = {0.f, 0.f, 10.f}}};
        const detail::FramePlan puffs(dust, meshes);
        EXPECT_EQ(puffs.BlendRuns().size(), x == 0.f ? 3u : 2u) << "the middle sprite at x = " << x;
    }
}

TEST(RenderFramePlan, ANearSeeThroughThingIsDrawnAfterWhatItCoversUnlessTheOrderCannotShow) {
    NullRenderDevice device;
    const MeshLibrary& meshes = device.Meshes();
    const MeshId box = meshes.Primitive(PrimitiveShape::BOX), sphere = meshes.Primitive(PrimitiveShape::SPHERE);
    // On the axis, back to front: a box, a sphere over it, a box over both. The two boxes share a call only when
    // the sphere between them may be drawn out of order.
    struct Case {
        const char* what;
        Vec4 sphereColour;
        bool unlit;
        float distance; // metres to the middle one; the others 1 m behind and in front
        float fogStart;
        size_t calls;
    };
    const Case cases[] = {
        {"lit things keep their order", {1.f, 1.f, 1.f, 0.5f}, false, 10.f, 45.f, 3},
        {"layers of one flat colour blend the same either way", {1.f, 1.f, 1.f, 0.5f}, true, 10.f, 45.f, 2},
        {"flat colours close enough", {0.99f, 1.f, 1.f, 0.5f}, true, 10.f, 45.f, 2},
        {"flat colours far apart keep their order", {1.f, 0.2f, 0.2f, 0.5f}, true, 10.f, 45.f, 3},
        {"in the fog the colours differ with distance", {1.f, 1.f, 1.f, 0.5f}, true, 10.f, 5.f, 3},
        {"specks of a few pixels", {1.f, 0.2f, 0.2f, 0.5f}, false, 150.f, 500.f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderFrame frame = MakeFrame();
        frame.environment.fogStart = c.fogStart;
        frame.environment.fogEnd = 1000.f;
        for (int k = -1; k <= 1; ++k) {
            DrawItem item = Item(meshes, {0.f, 0.f, c.distance - float(k)}, 0.5f);
            item.colour = {1.f, 1.f, 1.f, 0.5f};
            item.unlit = c.unlit;
            item.castShadow = false;
            if (k == 0) {
                item.mesh = sphere;
                item.colour = c.sphereColour;
            }
            frame.items.push_back(item);
        }
        const detail::FramePlan plan(frame, meshes);
        ASSERT_EQ(plan.Blended().size(), 3u);
        EXPECT_EQ(plan.BlendRuns().size(), c.calls);
        if (c.calls == 3)
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(plan.Blended()[i].item, &frame.items[i]) << "farthest first";
        else
            EXPECT_EQ(plan.Blended()[0].meshId, box) << "the boxes together, then the sphere";
    }

    // Overlaps count thing by thing: a stretch whose members lie left and right does not hold back a thing between
    // them that overlaps none of them. Sprite in the middle, boxes left and right, a sprite in the middle again.
    RenderFrame apart = MakeFrame();
    apart.sprites = {{.texture = device.Textures().White(), .position = {0.f, 0.f, 30.f}},
                     {.texture = device.Textures().White(), .position = {0.f, 0.f, 27.f}}};
    apart.items = {Item(meshes, {-6.f, 0.f, 29.f}, 0.5f), Item(meshes, {6.f, 0.f, 28.f}, 0.5f)};
    const detail::FramePlan spread(apart, meshes);
    EXPECT_EQ(spread.BlendRuns().size(), 2u) << "the sprites in one call, the boxes in another";
}

TEST(RenderQuality, ASoftwareRendererGetsTheCheaperSettings) {
    const RenderDeviceDesc desc;
    struct Case {
        const char* renderer;
        const char* choice; // ENGINE_RENDER_QUALITY, or none
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, true},
        {"softpipe", nullptr, true},
        {"Google SwiftShader", nullptr, true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, false},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "full", false},
        {"AMD Radeon RX 6600", "low", true},
        {"AMD Radeon RX 6600", "bogus", false},
    };
    for (const Case& c : cases) {
        if (c.choice)
            setenv("ENGINE_RENDER_QUALITY", c.choice, 1);
        else
            unsetenv("ENGINE_RENDER_QUALITY");
        const RenderQuality quality = detail::PickQuality(desc, c.renderer);
        const RenderQuality expected =
            c.software ? desc.software
                       : RenderQuality{desc.msaaSamples, desc.shadowMapSize, desc.shadowTaps, desc.renderScale};
        EXPECT_EQ(quality.msaaSamples, expected.msaaSamples) << c.renderer << " " << (c.choice ? c.choice : "");
        EXPECT_EQ(quality.shadowMapSize, expected.shadowMapSize) << c.renderer;
        EXPECT_EQ(quality.shadowTaps, expected.shadowTaps) << c.renderer;
        EXPECT_EQ(quality.renderScale, expected.renderScale) << c.renderer;
        EXPECT_EQ(quality.cheapLighting, c.software) << c.renderer;
        EXPECT_EQ(quality.smoothEdges, c.software) << c.renderer;
    }
    unsetenv("ENGINE_RENDER_QUALITY");
    EXPECT_LT(desc.software.msaaSamples * desc.software.shadowTaps, desc.msaaSamples * desc.shadowTaps);

    // A device that already asks for little (the browser's) gets no more on a software renderer.
    const RenderDeviceDesc frugal{.msaaSamples = 1, .shadowMapSize = 512};
    const RenderQuality quality = detail::PickQuality(frugal, "Google SwiftShader");
    EXPECT_EQ(quality.msaaSamples, 1);
    EXPECT_EQ(quality.shadowMapSize, 512);
    EXPECT_EQ(quality.shadowTaps, frugal.software.shadowTaps);
}
