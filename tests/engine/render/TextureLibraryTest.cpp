/*
 * Checks of the texture library on the CPU: pictures built in memory as Image go in through a PNG
 * file and Load, or straight through CreateAtlas, and come back through Get, where their pixels
 * are compared with the source. Pixels are written as 0xRRGGBBAA and row 0 is the top row. Tests
 * that need a library make their own, so ids, regions and the warnings already given do not carry
 * over from one test to the next.
 */
#include "engine/render/TextureLibrary.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

using namespace Engine;

TEST(RenderTextureLibrary, MissingFileWarnsOnceAndGivesWhite) {
    TextureLibrary library;
    // In place before the first Load, so it hears both calls: a count of 1 then proves that the
    // second one stayed silent.
    LogCapture log;
    const TextureId first = library.Load("/nonexistent/flag.png");
    const TextureId again = library.Load("/nonexistent/flag.png");
    EXPECT_EQ(first, library.White());
    EXPECT_EQ(again, library.White());
    ASSERT_EQ(log.Count(LogLevel::WARNING), 1);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "'/nonexistent/flag.png'"));
    const CpuTexture* white = library.Get(library.White());
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->image.PixelAt(0, 0), 0xffffffffu);
    // White stands in for textures that failed to load, so the library has to refuse to remove it.
    EXPECT_FALSE(library.Remove(library.White()));
}

TEST(RenderTextureLibrary, PngRoundTripKeepsTheTopRowOnTop) {
    // 2 × 3 picture: a red top row, green middle, blue bottom, one see-through pixel.
    Image image(2, 3, 0x00ff00ffu);
    image.SetPixel(0, 0, 0xff0000ffu);
    // Alpha 0x80 beside full red: if saving or loading scaled colour by alpha, the red would come
    // back near 0x80 instead of 0xff.
    image.SetPixel(1, 0, 0xff000080u);
    image.SetPixel(0, 2, 0x0000ffffu);
    image.SetPixel(1, 2, 0x0000ffffu);
    const TestSupport::TempFolder folder;
    const auto path = folder / "round_trip.png";
    ASSERT_TRUE(image.SavePng(path));

    TextureLibrary library;
    const TextureId id = library.Load(path, {.wrap = TextureWrap::CLAMP});
    const CpuTexture* texture = library.Get(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(id, library.White());
    // The path alone is the key: this call passes no options, yet it gets the same id and the wrap
    // stays CLAMP from the first load.
    EXPECT_EQ(library.Load(path), id) << "loaded once per path";
    EXPECT_EQ(texture->options.wrap, TextureWrap::CLAMP);
    EXPECT_EQ(texture->image.Pixels(), image.Pixels());

    EXPECT_TRUE(library.Remove(id));
    EXPECT_EQ(library.Get(id), nullptr);
    EXPECT_FALSE(library.Find(path.string()).IsSet());
}

TEST(RenderTextureLibrary, FlipRowsSwapsTopAndBottom) {
    Image image(1, 3, 0x00ff00ffu);
    image.SetPixel(0, 0, 0xff0000ffu);
    image.FlipRows();
    EXPECT_EQ(image.PixelAt(0, 2), 0xff0000ffu);
    EXPECT_EQ(image.PixelAt(0, 1), 0x00ff00ffu);
    EXPECT_EQ(image.PixelAt(0, 0), 0x00ff00ffu);
}

TEST(RenderTextureLibrary, AnAtlasKeepsEachPictureInItsRegionWithItsEdgesAround) {
    TextureLibrary library;
    Image wide(6, 2, 0xff0000ffu); // red, its top-left pixel blue
    wide.SetPixel(0, 0, 0x0000ffffu);
    const Image green(3, 3, 0x00ff00ffu);
    // The widest side is 6, doubled 12, so cells are 16. The empty third picture takes no cell, as
    // three would not fit in 32 by 16.
    const TextureId atlas = library.CreateAtlas("faces", {{"wide.png", wide}, {"green.png", green}, {"none", {}}});
    const CpuTexture* texture = library.Get(atlas);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(library.Find("faces"), atlas);
    // Cells of 16 (the power of two holding twice the widest side), two across, one down.
    EXPECT_EQ(texture->image.Width(), 32);
    EXPECT_EQ(texture->image.Height(), 16);
    EXPECT_FALSE(library.FindRegion("none")) << "an empty picture is left out";

    for (const auto& [name, image] : {std::pair{"wide.png", wide}, std::pair{"green.png", green}}) {
        SCOPED_TRACE(name);
        const std::optional<TextureRegion> region = library.FindRegion(name);
        ASSERT_TRUE(region);
        EXPECT_EQ(region->texture, atlas);
        // The region's corners, v up, back to pixel columns and rows (top to bottom).
        const Vec4 rect = region->uvRect;
        // Rounded rather than cut off, since a product such as 4.9999 would otherwise become
        // column 4 instead of 5.
        const int x0 = int(std::lround(rect.x * 32.f)), x1 = int(std::lround(rect.z * 32.f));
        const int top = int(std::lround((1.f - rect.w) * 16.f)), bottom = int(std::lround((1.f - rect.y) * 16.f));
        ASSERT_EQ(x1 - x0, image.Width());
        ASSERT_EQ(bottom - top, image.Height());
        EXPECT_EQ(x0 % 2, 0) << "on whole texels of the first mipmap level";
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                ASSERT_EQ(texture->image.PixelAt(x0 + x, top + y), image.PixelAt(x, y));
        // Round it, the picture's edge repeats to the cell's border: smooth sampling does not reach a neighbour.
        EXPECT_EQ(texture->image.PixelAt(x0 - 1, top - 1), image.PixelAt(0, 0));
        // x1 and bottom lie one past the region, so this reads the border pixel diagonally outside
        // it. The blue top-left pixel of the wide picture makes its two corners differ, which
        // would expose swapped edges.
        EXPECT_EQ(texture->image.PixelAt(x1, bottom), image.PixelAt(image.Width() - 1, image.Height() - 1));
    }
    const TextureRegion whole = *library.FindRegion("green.png");
    // Within takes a rectangle in the region's own 0 to 1 range: in a region from u 0.5 to 0.6,
    // the left half ends at 0.55.
    const Vec4 left = whole.Within({0.f, 0.f, 0.5f, 1.f});
    EXPECT_FLOAT_EQ(left.x, whole.uvRect.x);
    EXPECT_FLOAT_EQ(left.z, 0.5f * (whole.uvRect.x + whole.uvRect.z)) << "a sprite's own rectangle, within the region";
    EXPECT_FLOAT_EQ(left.w, whole.uvRect.w);

    EXPECT_TRUE(library.Remove(atlas));
    EXPECT_FALSE(library.FindRegion("wide.png")) << "the regions go with their atlas";
}
