// Draws a small race scene in a real window (skipped when no display can be opened), reads it back and saves
// it as render_screenshot.png next to the test binary, for a person to look at.

#include "engine/core/Log.h"
#include "engine/platform/SdlOverlayBackend.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ViewMath.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/UiDraw.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Engine;

namespace {

// D-Bus (opened by SDL's video code) and the software GL driver keep a few allocations until the process ends;
// the leak checker should not count them against the game. Our own code's leaks show in the other tests.
struct SystemLibraryLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
    SystemLibraryLeaksIgnored() { __lsan_disable(); }
    ~SystemLibraryLeaksIgnored() { __lsan_enable(); }
#endif
};

Mat4 Place(const Vec3& position, const Vec3& scale = Vec3(1.f), float yawDegrees = 0.f) {
    return glm::translate(Mat4(1.f), position) * glm::mat4_cast(EulerToQuat({0.f, yawDegrees, 0.f})) *
           glm::scale(Mat4(1.f), scale);
}

// A gold coin with a soft rim, on a see-through background.
Image CoinPicture() {
    const int size = 64;
    Image image(size, size, 0u);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = glm::length(Vec2(float(x) + 0.5f, float(y) + 0.5f) - Vec2(size * 0.5f)) / (size * 0.5f);
            if (d > 1.f) continue;
            const float shade = d > 0.78f ? 0.78f : (d < 0.55f ? 1.f : 0.9f);
            const auto channel = [&](float v) { return uint32_t(std::clamp(v * shade, 0.f, 1.f) * 255.f); };
            const uint32_t alpha = uint32_t(std::clamp((1.f - d) * 40.f, 0.f, 1.f) * 255.f);
            image.SetPixel(x, y, channel(1.f) << 24 | channel(0.80f) << 16 | channel(0.20f) << 8 | alpha);
        }
    return image;
}

// Black and white squares, 2 × 2 pixels, drawn sharp.
Image CheckerPicture() {
    Image image(2, 2, 0xffffffffu);
    image.SetPixel(0, 0, 0x303040ffu);
    image.SetPixel(1, 1, 0x303040ffu);
    return image;
}

struct Scene {
    RenderFrame frame;
    TextureId coin;
};

Scene BuildScene(RenderDevice& device, glm::ivec2 viewport) {
    Scene scene;
    RenderFrame& frame = scene.frame;
    MeshLibrary& meshes = device.Meshes();
    scene.coin = device.Textures().Create("coin", CoinPicture(), {.wrap = TextureWrap::CLAMP});

    frame.camera.viewportSize = viewport;
    frame.camera.view = LookAtView({0.f, 5.5f, -8.5f}, {0.f, 0.6f, 7.f});
    frame.camera.projection = PerspectiveProjection(55.f, float(viewport.x) / float(viewport.y), 0.3f, 250.f);
    const ShadowFit fit = FitShadowToView(frame.camera.view, frame.camera.projection, 40.f);
    frame.shadows.center = fit.center;
    frame.shadows.radius = fit.radius;

    auto add = [&](PrimitiveShape shape, const Mat4& world, const Vec4& colour) {
        DrawItem item;
        item.mesh = meshes.Primitive(shape);
        item.world = world;
        item.colour = colour;
        frame.items.push_back(item);
        return &frame.items.back();
    };
    const Vec4 grass{0.56f, 0.82f, 0.42f, 1.f}, track{0.63f, 0.68f, 0.97f, 1.f}, wall{0.99f, 0.58f, 0.68f, 1.f};
    add(PrimitiveShape::PLANE, Place({0.f, 0.f, 20.f}, {12.f, 1.f, 12.f}), grass)->castShadow = false;
    add(PrimitiveShape::BOX, Place({0.f, 0.05f, 25.f}, {5.f, 0.1f, 70.f}), track);
    for (float side : {-1.f, 1.f}) {
        add(PrimitiveShape::BOX, Place({side * 2.7f, 0.3f, 25.f}, {0.35f, 0.6f, 70.f}), wall);
        for (int i = 0; i < 12; ++i)
            add(PrimitiveShape::BOX, Place({side * 0.8f, 0.11f, float(i) * 5.f}, {0.08f, 0.02f, 2.2f}), Vec4(1.f));
    }
    // Obstacles in clear colours.
    add(PrimitiveShape::BOX, Place({-1.1f, 0.6f, 6.f}, Vec3(1.f)), {0.96f, 0.30f, 0.28f, 1.f});
    add(PrimitiveShape::BOX, Place({1.2f, 0.6f, 11.f}, Vec3(1.1f), 30.f), {1.f, 0.83f, 0.20f, 1.f});
    add(PrimitiveShape::SPHERE, Place({0.9f, 0.6f, 3.5f}, Vec3(1.f)), {0.22f, 0.56f, 0.98f, 1.f});
    add(PrimitiveShape::SPHERE, Place({-0.6f, 0.85f, 15.f}, Vec3(1.5f)), {0.58f, 0.36f, 0.95f, 1.f});
    add(PrimitiveShape::CYLINDER, Place({1.6f, 0.8f, 18.f}, {0.8f, 0.35f, 0.8f}), {0.20f, 0.80f, 0.72f, 1.f});
    // Runners: a capsule body with a round head.
    const Vec4 runnerColours[] = {{1.f, 0.55f, 0.15f, 1.f}, {0.30f, 0.75f, 1.f, 1.f}, {0.95f, 0.40f, 0.75f, 1.f}};
    const Vec3 runnerSpots[] = {{0.f, 0.f, 0.f}, {-1.6f, 0.f, 1.8f}, {1.7f, 0.f, 7.5f}};
    for (int i = 0; i < 3; ++i) {
        add(PrimitiveShape::CAPSULE, Place(runnerSpots[i] + Vec3(0.f, 0.5f, 0.f), {0.6f, 0.5f, 0.6f}),
            runnerColours[i]);
        add(PrimitiveShape::SPHERE, Place(runnerSpots[i] + Vec3(0.f, 1.22f, 0.f), Vec3(0.5f)),
            {1.f, 0.86f, 0.72f, 1.f});
    }
    // Finish arch.
    const Vec4 arch{0.98f, 0.98f, 1.f, 1.f};
    add(PrimitiveShape::CYLINDER, Place({-2.4f, 1.5f, 24.f}, {0.35f, 1.5f, 0.35f}), arch);
    add(PrimitiveShape::CYLINDER, Place({2.4f, 1.5f, 24.f}, {0.35f, 1.5f, 0.35f}), arch);
    add(PrimitiveShape::BOX, Place({0.f, 3.1f, 24.f}, {5.4f, 0.6f, 0.35f}), {0.96f, 0.30f, 0.28f, 1.f});
    // A chequered start line: one texture tile per metre across the track.
    DrawItem* line = add(PrimitiveShape::BOX, Place({0.f, 0.125f, -0.95f}, {5.f, 0.02f, 0.6f}), Vec4(1.f));
    line->texture = device.Textures().Create("checker", CheckerPicture(), {.filter = TextureFilter::PIXELATED});
    line->textureScale = {5.f, 1.f};
    // A chequered flag by the track: a sprite placed in the world, on a pole, left edge at the pole.
    add(PrimitiveShape::CYLINDER, Place({-3.6f, 1.3f, 9.f}, {0.08f, 1.3f, 0.08f}), Vec4(1.f));
    frame.sprites.push_back({.texture = line->texture,
                             .position = {-3.6f, 2.2f, 9.f},
                             .size = {1.3f, 0.8f},
                             .pivot = {0.f, 0.5f},
                             .faceCamera = false,
                             .rotation = EulerToQuat({0.f, 20.f, 0.f}),
                             .uvRect = {0.f, 0.f, 4.f, 2.f}});
    // A see-through block.
    add(PrimitiveShape::BOX, Place({-1.3f, 0.5f, 9.5f}, {1.2f, 0.8f, 0.4f}), {0.45f, 0.90f, 1.f, 0.55f});
    // Coins floating over the track, with soft blob shadows below.
    for (int i = 0; i < 4; ++i) {
        const Vec3 spot{0.3f, 0.9f, 4.5f + float(i) * 1.6f};
        frame.sprites.push_back({.texture = scene.coin, .position = spot, .size = Vec2(0.6f)});
        frame.blobShadows.push_back({.position = {spot.x, 0.1f, spot.z}, .radius = 0.35f, .opacity = 0.35f});
    }
    return scene;
}

void DrawLabels(RenderDevice& device, const Scene& scene, glm::ivec2 viewport) {
    using namespace UiDraw;
    const float w = float(viewport.x), h = float(viewport.y);
    RoundedRect({20.f, h - 100.f}, {170.f, 64.f}, {0.16f, 0.20f, 0.45f, 1.f}, 18.f);
    Text("Level 3", {105.f, h - 68.f}, {.size = 32.f, .colour = Vec4(1.f)});
    TexturedRect(device.UiTexture(scene.coin), {w - 190.f, h - 96.f}, {56.f, 56.f});
    Text("125", {w - 124.f, h - 68.f},
         {.size = 40.f,
          .colour = Vec4(1.f),
          .align = TextAlign::LEFT,
          .outline = 3.f,
          .outlineColour = {0.35f, 0.2f, 0.05f, 1.f}});
    Text("RACE!", {w * 0.5f, h - 230.f},
         {.size = 110.f,
          .colour = {1.f, 0.86f, 0.22f, 1.f},
          .outline = 6.f,
          .outlineColour = {0.55f, 0.18f, 0.10f, 1.f},
          .shadowOffset = {0.f, -8.f},
          .shadowColour = {0.f, 0.f, 0.f, 0.3f}});
    RoundedRect({w * 0.5f - 170.f, 36.f}, {340.f, 84.f}, {1.f, 1.f, 1.f, 0.92f}, 42.f);
    Text("Tap to start", {w * 0.5f, 78.f}, {.size = 40.f, .colour = {0.25f, 0.28f, 0.55f, 1.f}});
}

/// A frame looking along +Z from 10 m back at the origin, 60° high, on black, with no sky and no shadows: what a
/// test of plain shapes on screen draws in.
RenderFrame FlatFrame(glm::ivec2 viewport) {
    RenderFrame frame;
    frame.camera.viewportSize = viewport;
    frame.camera.view = LookAtView({0.f, 0.f, -10.f}, {0.f, 0.f, 0.f});
    frame.camera.projection = PerspectiveProjection(60.f, float(viewport.x) / float(viewport.y), 0.3f, 50.f);
    frame.camera.clearColour = {0.f, 0.f, 0.f, 1.f};
    frame.environment.skyGradient = false;
    frame.shadows.enabled = false;
    return frame;
}

double MeanBrightness(const Image& image) {
    double sum = 0.0;
    const auto& p = image.Pixels();
    for (size_t i = 0; i < p.size(); i += 4)
        sum += (p[i] + p[i + 1] + p[i + 2]) / 3.0;
    return sum / double(p.size() / 4);
}

std::filesystem::path BuildFolderFile(const char* name) {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::current_path() : exe.parent_path()) / name;
}

} // namespace

TEST(RenderScreenshot, DrawsALitShadowedSceneWithLabels) {
    [[maybe_unused]] const SystemLibraryLeaksIgnored systemLeaks;
    // A visible window when there is a display; else SDL's offscreen driver, so the picture is still drawn.
    std::unique_ptr<SdlWindow> window;
    {
        LogCapture windowLog;
        window = SdlWindow::Create({.title = "render test", .vsync = false});
        if (!window) {
            EXPECT_EQ(windowLog.Count(LogLevel::ERROR), 1);
            EXPECT_TRUE(windowLog.Contains(LogLevel::ERROR, "No display could be opened"));
            EXPECT_TRUE(windowLog.Contains(LogLevel::ERROR, "Run with --headless to play without a window."));
            window = SdlWindow::Create({.title = "render test", .vsync = false, .allowOffscreen = true});
        }
        if (!window) GTEST_SKIP() << "no display, and no offscreen OpenGL either";
    }
    LogCapture log;
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateOpenGl();
    ASSERT_TRUE(device) << "see the log";
    std::unique_ptr<Overlay> overlay = Overlay::Create(std::make_unique<SdlOverlayBackend>(*window));
    ASSERT_TRUE(overlay);

    const glm::ivec2 viewport = window->DrawableSize();
    ASSERT_EQ(viewport, glm::ivec2(540, 960));
    Scene scene = BuildScene(*device, viewport);

    // Shadows darken part of the picture: draw once without, then with.
    RenderFrame noShadows = scene.frame;
    noShadows.shadows.enabled = false;
    window->PollEvents();
    device->Draw(noShadows);
    const Image unshadowed = device->ReadPixels();
    device->Draw(scene.frame);
    const Image shadowed = device->ReadPixels();
    ASSERT_EQ(shadowed.Width(), 540);
    int darker = 0;
    for (size_t i = 0; i < shadowed.Pixels().size(); i += 4)
        darker += shadowed.Pixels()[i + 1] + 12 < unshadowed.Pixels()[i + 1];
    EXPECT_GT(darker, 540 * 960 / 50) << "shadows should cover a few percent of the picture";
    EXPECT_LT(MeanBrightness(shadowed), MeanBrightness(unshadowed));
    EXPECT_EQ(device->LastStats().itemsMissing, 0);
    EXPECT_GT(device->LastStats().shadowCasters, 10);

    // The final picture: the scene with the labels on top.
    device->Draw(scene.frame);
    overlay->BeginFrame();
    DrawLabels(*device, scene, viewport);
    overlay->EndFrame();
    const Image picture = device->ReadPixels();
    const auto path = BuildFolderFile("render_screenshot.png");
    EXPECT_TRUE(device->SavePng(path));
    window->SwapBuffers();
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);

    std::set<uint32_t> colours;
    for (int y = 0; y < picture.Height(); y += 2)
        for (int x = 0; x < picture.Width(); x += 2)
            colours.insert(picture.PixelAt(x, y) & 0xf8f8f800u);
    EXPECT_GT(colours.size(), 200u) << "a blank or flat picture";

    // Sky at the top (blue over red); the panel drawn with its corner at (20, h - 100) from the bottom-left shows up
    // near the top-left of the picture, which counts rows from the top.
    const uint32_t sky = picture.PixelAt(270, 300);
    EXPECT_GT(sky >> 8 & 0xff, sky >> 24 & 0xff);
    const uint32_t panel = picture.PixelAt(32, 960 - 1 - (960 - 68));
    EXPECT_NEAR(int(panel >> 24 & 0xff), 41, 3);
    EXPECT_NEAR(int(panel >> 16 & 0xff), 51, 3);
    EXPECT_NEAR(int(panel >> 8 & 0xff), 115, 3);
    EXPECT_EQ(panel & 0xff, 0xffu) << "screenshots are opaque";

    EXPECT_TRUE(std::filesystem::exists(path));
    std::cout << "[ screenshot ] " << path.string() << "\n";

    // Close everything down, SDL included, so that a leak checker sees only what the game itself kept.
    overlay.reset();
    device.reset();
    window.reset();
    SDL_Quit();
}

// The overlay bakes its font from the content folder, by name (the build links the game's content beside the test
// program); a content folder without it leaves ImGui's small built-in font, with one warning that names the folder.
TEST(RenderScreenshot, OverlayFontComesFromTheContentFolder) {
    [[maybe_unused]] const SystemLibraryLeaksIgnored systemLeaks;
    std::unique_ptr<SdlWindow> window;
    {
        LogCapture windowLog; // a missing display is the other test's business
        window = SdlWindow::Create({.title = "font test", .vsync = false});
        if (!window) window = SdlWindow::Create({.title = "font test", .vsync = false, .allowOffscreen = true});
    }
    if (!window) GTEST_SKIP() << "no display, and no offscreen OpenGL either";
    const TestSupport::TempFolder noFontsFolder("no_fonts");
    const std::filesystem::path noFonts = noFontsFolder.Path();

    for (const bool shipped : {true, false}) {
        SCOPED_TRACE(shipped ? "the content beside the program" : "a content folder without fonts");
        LogCapture log;
        OverlayDesc desc;
        if (!shipped) desc.contentRoot = noFonts;
        std::unique_ptr<Overlay> overlay = Overlay::Create(std::make_unique<SdlOverlayBackend>(*window), desc);
        ASSERT_TRUE(overlay);
        ASSERT_FALSE(overlay->Fonts().empty());
        const std::string baked = overlay->Fonts().front().font->GetDebugName();
        if (shipped) {
            EXPECT_NE(baked.find("Comfortaa-Bold.ttf"), std::string::npos) << baked;
            EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
        } else {
            EXPECT_EQ(baked.find("Comfortaa"), std::string::npos) << baked;
            EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
            EXPECT_TRUE(log.Contains(LogLevel::WARNING, "none of the 1 fonts was found in '" + noFonts.string() + "'"));
        }
    }
    window.reset();
    SDL_Quit();
}

// A crowd big enough that a software renderer gets it in pieces (the device bounds what the driver holds
// queued): every box of the batch is drawn, the last ones too, each where it belongs.
TEST(RenderScreenshot, AHugeBatchDrawsEveryInstance) {
    [[maybe_unused]] const SystemLibraryLeaksIgnored systemLeaks;
    std::unique_ptr<SdlWindow> window =
        SdlWindow::Create({.title = "render test", .vsync = false, .allowOffscreen = true});
    if (!window) GTEST_SKIP() << "no display, and no offscreen OpenGL either";
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateOpenGl();
    ASSERT_TRUE(device) << "see the log";
    const glm::ivec2 viewport = window->DrawableSize();

    // 90 × 80 boxes (12 triangles each, 86 400 in all) facing the camera; every tenth is left out, so that a
    // piece drawn from the wrong instances shows.
    RenderFrame frame = FlatFrame(viewport);
    constexpr int c_Columns = 90, c_Rows = 80;
    const float height = 2.f * 10.f * std::tan(glm::radians(30.f)) * 0.9f, width = height * viewport.x / viewport.y;
    std::vector<Vec3> shown, missing;
    for (int row = 0; row < c_Rows; ++row)
        for (int column = 0; column < c_Columns; ++column) {
            const Vec3 at{(float(column) + 0.5f) / c_Columns * width - width * 0.5f,
                          (float(row) + 0.5f) / c_Rows * height - height * 0.5f, 0.f};
            const int index = row * c_Columns + column;
            if (index % 10 == 7) {
                missing.push_back(at);
                continue;
            }
            shown.push_back(at);
            DrawItem item;
            item.mesh = device->Meshes().Primitive(PrimitiveShape::BOX);
            item.world = Place(at, {width / c_Columns * 0.6f, height / c_Rows * 0.6f, 0.05f});
            item.colour = {1.f, 0.f, 0.f, 1.f};
            item.unlit = true;
            item.castShadow = false;
            frame.items.push_back(item);
        }
    window->PollEvents();
    device->Draw(frame);
    const Image picture = device->ReadPixels();
    EXPECT_EQ(device->LastStats().itemsDrawn, int(shown.size()));

    const Mat4 viewProjection = frame.camera.projection * frame.camera.view;
    auto pixelAt = [&](const Vec3& world) {
        const Vec4 clip = viewProjection * Vec4(world, 1.f);
        const Vec2 ndc = Vec2(clip) / clip.w;
        const int x = int((ndc.x * 0.5f + 0.5f) * float(viewport.x));
        const int y = int((0.5f - ndc.y * 0.5f) * float(viewport.y)); // picture rows run from the top
        return picture.PixelAt(x, y);
    };
    int red = 0, black = 0;
    for (const Vec3& at : shown)
        red += (pixelAt(at) >> 24 & 0xff) > 150;
    for (const Vec3& at : missing)
        black += (pixelAt(at) >> 24 & 0xff) < 60;
    EXPECT_EQ(red, int(shown.size()));
    EXPECT_EQ(black, int(missing.size()));
    device.reset();
    window.reset();
    SDL_Quit();
}

// Without multisampling the scene's edges are smoothed after drawing (the software settings): a tilted white box
// on black gets more in-between pixels along its outline than the same picture unsmoothed, while the flat inside
// and the background keep their colour.
TEST(RenderScreenshot, SmoothedEdgesBlendOnlyAlongTheOutline) {
    [[maybe_unused]] const SystemLibraryLeaksIgnored systemLeaks;
    std::unique_ptr<SdlWindow> window =
        SdlWindow::Create({.title = "render test", .vsync = false, .allowOffscreen = true});
    if (!window) GTEST_SKIP() << "no display, and no offscreen OpenGL either";
    const glm::ivec2 viewport = window->DrawableSize();
    unsetenv("ENGINE_RENDER_QUALITY");

    auto draw = [&](bool smoothEdges) {
        RenderDeviceDesc desc;
        desc.msaaSamples = 1; // no samples on a GPU either, so both pictures are drawn the same way
        desc.smoothEdges = smoothEdges;
        desc.software.smoothEdges = smoothEdges;
        std::unique_ptr<RenderDevice> device = RenderDevice::CreateOpenGl(desc);
        EXPECT_TRUE(device) << "see the log";
        if (!device) return Image();
        RenderFrame frame = FlatFrame(viewport);
        DrawItem item;
        item.mesh = device->Meshes().Primitive(PrimitiveShape::BOX);
        item.world = glm::rotate(Mat4(1.f), glm::radians(12.f), Vec3(0.f, 0.f, 1.f)) *
                     glm::scale(Mat4(1.f), Vec3(4.f, 4.f, 0.1f));
        item.colour = {1.f, 1.f, 1.f, 1.f};
        item.unlit = true;
        frame.items.push_back(item);
        window->PollEvents();
        device->Draw(frame);
        return device->ReadPixels();
    };
    const Image plain = draw(false), smoothed = draw(true);
    ASSERT_FALSE(plain.Empty());
    ASSERT_FALSE(smoothed.Empty());
    auto between = [](const Image& image) {
        int count = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const uint32_t red = image.PixelAt(x, y) >> 24 & 0xff;
                count += red > 30 && red < 225;
            }
        return count;
    };
    EXPECT_GT(between(smoothed), between(plain) + between(plain) / 8) << "the outline should be blended further";
    const glm::ivec2 middle = viewport / 2, corner{4, 4};
    EXPECT_EQ(smoothed.PixelAt(middle.x, middle.y), plain.PixelAt(middle.x, middle.y)) << "inside the box";
    EXPECT_EQ(smoothed.PixelAt(corner.x, corner.y), plain.PixelAt(corner.x, corner.y)) << "the background";
    window.reset();
    SDL_Quit();
}
