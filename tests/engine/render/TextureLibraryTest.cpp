#include "engine/render/TextureLibrary.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;

TEST(RenderTextureLibrary, MissingFileWarnsOnceAndGivesWhite) {
    TextureLibrary library;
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
    EXPECT_FALSE(library.Remove(library.White()));
}

TEST(RenderTextureLibrary, PngRoundTripKeepsTheTopRowOnTop) {
    // 2 × 3 picture: a red top row, green middle, blue bottom, one see-through pixel.
    Image image(2, 3, 0x00ff00ffu);
    image.SetPixel(0, 0, 0xff0000ffu);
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
