// The crowd on a start grid, as a window would draw it: what a bigger field costs the renderer.

#include "game/race/StartGrid.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

/// The recording device's count of the last frame of a short seeded run of Level1 with `aiRunners` on the grid.
Engine::RenderStats StartGridFrame(int aiRunners) {
    const TestSupport::TempFolder data("data");
    Engine::ApplicationDesc desc;
    desc.headless = true;
    desc.seed = 3;
    desc.startScene = "Level1";
    desc.frames = 30;
    desc.dataFolder = data.Path();
    desc.contentRoot = std::filesystem::path(RACE_SOURCE_DIR) / "content";
    StartGrid grid(aiRunners);
    Engine::RenderStats stats;
    desc.beforeFrame = [&](Engine::World& world) {
        Engine::SceneRenderer& renderer = Engine::SceneRenderer::Of(world);
        if (world.GetTime().frameCount == 0) renderer.SetDevice(Engine::RenderDevice::CreateRecording());
        stats = renderer.Device().LastStats();
        grid.BeforeFrame(world);
    };
    EXPECT_EQ(Engine::Application(desc).Run(), 0);
    return stats;
}

} // namespace

TEST(StartGridDrawing, DrawCallsHardlyGrowWithTheField) {
    const Engine::RenderStats few = StartGridFrame(5), many = StartGridFrame(200);
    ASSERT_GT(many.spritesDrawn, 10 * few.spritesDrawn) << "the crowd's eyes and dust are in view";
    // Opaque batches grow a little with the kinds of mesh in view; see-through things and sprites share calls
    // across the crowd (the eye pictures in one atlas, flat layers out of order).
    EXPECT_LT(many.drawCalls, 2 * few.drawCalls)
        << few.drawCalls << " calls with 5 AI runners, " << many.drawCalls << " with 200";
}
