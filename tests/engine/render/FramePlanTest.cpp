#include "engine/render/detail/FramePlan.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ViewMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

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
