// Image's programmer-mistake checks: a pixel outside the picture and pixels of the wrong size are asserts, caught
// here before they read or write past the picture.

#include "support/AssertCatcher.h"

#include "engine/render/Image.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::AssertCatcher;
using TestSupport::AssertFailure;

TEST(RenderImage, PixelsOutsideThePictureAreAsserted) {
    struct Case {
        const char* what;
        int x, y;
    } const cases[] = {{"left of it", -1, 0}, {"right of it", 3, 0}, {"above it", 0, -1}, {"below it", 0, 2}};
    AssertCatcher catcher;
    // Valid x runs 0 to 2 and valid y 0 to 1, so each case steps just one pixel past a single edge
    // while its other coordinate stays inside.
    Image image(3, 2, 0x11223344u);
    for (const Case& c : cases) {
        try {
            image.PixelAt(c.x, c.y);
            ADD_FAILURE() << c.what << ": no assert";
        } catch (const AssertFailure& f) {
            EXPECT_EQ(f.message,
                      "Image: pixel (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") read outside 3x2")
                << c.what;
        }
        EXPECT_THROW(image.SetPixel(c.x, c.y, 0u), AssertFailure) << c.what;
    }
    // Four cases, each with one bad read and one bad write: 4 * 2 = 8 asserts.
    EXPECT_EQ(catcher.Count(), 8);
    image.SetPixel(2, 1, 0xaabbccddu);
    EXPECT_EQ(image.PixelAt(2, 1), 0xaabbccddu) << "the corners are inside";
    EXPECT_EQ(image.PixelAt(0, 0), 0x11223344u);
    // The count is still 8, so the write and reads at valid corners raised nothing.
    EXPECT_EQ(catcher.Count(), 8);
}

TEST(RenderImage, PixelsOfTheWrongSizeOrANegativeSizeAreAsserted) {
    AssertCatcher catcher;
    EXPECT_THROW(Image(2, 2, std::vector<uint8_t>(15)), AssertFailure) << "one byte short of 2x2 RGBA";
    EXPECT_THROW(Image(-1, 2), AssertFailure);
    EXPECT_EQ(catcher.Count(), 2);
    // The exact size passes: 2 * 2 pixels at 4 bytes each is 16.
    EXPECT_EQ(Image(2, 2, std::vector<uint8_t>(16)).Pixels().size(), 16u);
    // Zero is a legal width, unlike -1, and makes the picture empty even with a height of 5.
    EXPECT_TRUE(Image(0, 5).Empty());
    EXPECT_EQ(catcher.Count(), 2);
}
