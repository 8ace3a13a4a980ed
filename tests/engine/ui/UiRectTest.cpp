/*
 * Checks how a canvas turns its reference size into screen pixels, and how a UiRect's anchors,
 * pivot, position and size become a screen rectangle. The layout tests set values on rects under a
 * UiTestScene's canvas and read the result back with ScreenBounds or ScreenPosition. Values being
 * set are in reference pixels, while expected rects are in screen pixels with y growing upward, so
 * on the default 540 × 960 screen they differ by a factor of 0.5. Later tests add a parent that is
 * scaled or turned, and the way back from a screen position to an anchored one.
 */
#include "UiTestScene.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::UiTestScene;

namespace {

// The comparisons don't stop the test, so a wrong rect reports all of its wrong numbers, with
// `what` naming the case. `min` is the lower-left corner.
void ExpectRect(const ScreenRect& actual, Vec2 min, Vec2 size, const char* what) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(actual.size.y, size.y, 1e-3f) << what;
}

struct ScaleCase {
    const char* name;
    int width, height;
    CanvasScaleMode mode;
    float match;
    float scale;
};

// Width and height each give a ratio against 1080 × 1920. SHRINK takes the smaller and EXPAND the
// larger: 1080 × 2400 gives 1 and 1.25. MATCH blends the two geometrically, from width at 0 to
// height at 1, so 0.5 on 1200 × 1920 gives sqrt(1.111 × 1), about 1.054.
TEST(CanvasScale, ReferenceResolutionIsScaledToTheScreen) {
    const ScaleCase cases[] = {
        {"HalfSizePhone", 540, 960, CanvasScaleMode::SHRINK, 0.f, 0.5f},
        {"TallPhoneShrinksToWidth", 1080, 2400, CanvasScaleMode::SHRINK, 0.f, 1.f},
        {"TallPhoneExpandsToHeight", 1080, 2400, CanvasScaleMode::EXPAND, 0.f, 1.25f},
        {"WideScreenShrinksToHeight", 1200, 1920, CanvasScaleMode::SHRINK, 0.f, 1.f},
        {"MatchWidth", 1200, 1920, CanvasScaleMode::MATCH, 0.f, 1200.f / 1080.f},
        {"MatchHeight", 1200, 1920, CanvasScaleMode::MATCH, 1.f, 1.f},
        {"MatchHalfWayIsGeometricMean", 1200, 1920, CanvasScaleMode::MATCH, 0.5f, std::sqrt(1200.f / 1080.f)},
    };
    for (const ScaleCase& c : cases) {
        UiTestScene scene(c.width, c.height);
        auto* canvas = scene.canvas->Get<Canvas>();
        canvas->SetScaleMode(c.mode);
        canvas->SetMatch(c.match);
        EXPECT_NEAR(canvas->Scale(), c.scale, 1e-4f) << c.name;
        // The canvas size is the screen measured in reference pixels: the tall phone under EXPAND
        // is 1080 / 1.25 = 864 wide and 2400 / 1.25 = 1920 high.
        EXPECT_NEAR(canvas->Size().x, c.width / c.scale, 1e-2f) << c.name;
        EXPECT_NEAR(canvas->Size().y, c.height / c.scale, 1e-2f) << c.name;
    }
}

struct LayoutCase {
    const char* name;
    int width, height;
    // Position and size are in reference pixels; the anchors are fractions of the parent, and the
    // pivot is a fraction of the rect itself.
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vec2 min, size; // expected, screen pixels
};

// A rect's size is the span between its anchors plus sizeDelta, and its pivot lands at the anchor
// plus the position. For TopRightCorner the pivot is the top-right corner at (540 - 10, 960 - 20)
// = (530, 940), and taking off the 150 × 50 size gives (380, 890). For StretchWithMargins the span
// is 1080 × 1920, so sizeDelta (-100, -200) leaves 980 × 1720, or 490 × 860 on screen.
TEST(UiRectLayout, AnchorsPivotAndPositionGiveTheScreenRect) {
    const LayoutCase cases[] = {
        // 540 × 960: half the reference size, so every reference pixel is half a screen pixel.
        {"CentredPoint", 540, 960, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {200, 100}, {220, 455}, {100, 50}},
        {"Offset", 540, 960, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {100, -60}, {200, 100}, {270, 425}, {100, 50}},
        {"StretchFillsParent", 540, 960, Vec2(0.f), Vec2(1.f), Vec2(0.5f), {0, 0}, {0, 0}, {0, 0}, {540, 960}},
        {"StretchWithMargins", 540, 960, Vec2(0.f), Vec2(1.f), Vec2(0.5f), {0, 0}, {-100, -200}, {25, 50}, {490, 860}},
        {"TopRightCorner", 540, 960, Vec2(1.f), Vec2(1.f), Vec2(1.f), {-20, -40}, {300, 100}, {380, 890}, {150, 50}},
        {"BottomLeftCorner", 540, 960, Vec2(0.f), Vec2(0.f), Vec2(0.f), {10, 20}, {100, 100}, {5, 10}, {50, 50}},
        {"TopBarStretchedAcross", 540, 960, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 860}, {540, 100}},
        {"PivotAtLeftEdge", 540, 960, Vec2(0.5f), Vec2(0.5f), {0, 0.5f}, {0, 0}, {200, 100}, {270, 455}, {100, 50}},
        // 1080 × 2400: scale 1, the extra height is extra room above and below the centre.
        {"TallPhoneCentre",
         1080,
         2400,
         Vec2(0.5f),
         Vec2(0.5f),
         Vec2(0.5f),
         {0, 0},
         {200, 100},
         {440, 1150},
         {200, 100}},
        {"TallPhoneTopCorner", 1080, 2400, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100}, {0, 2300}, {200, 100}},
    };
    for (const LayoutCase& c : cases) {
        UiTestScene scene(c.width, c.height);
        auto* rect = scene.world.CreateObject("E", scene.canvas)->AddBehaviour<UiRect>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.position);
        rect->SetSizeDelta(c.sizeDelta);
        ExpectRect(rect->ScreenBounds(), c.min, c.size, c.name);
    }
}

TEST(UiRectLayout, ChildrenLayOutInsideTheirParentWithItsScaleAndTurn) {
    UiTestScene scene;                                            // scale 0.5
    SceneObject* panel = scene.Rect("Panel", {0, 0}, {400, 200}); // screen (170, 430)-(370, 530)
    // With stretched anchors the size is a difference from the parent's: 40 reference pixels less
    // is 20 on screen, 10 on each side.
    SceneObject* inset = scene.Rect("Inset", {0, 0}, {-40, -40}, panel, Vec2(0.f), Vec2(1.f));
    SceneObject* corner = scene.Rect("Corner", {0, 0}, {20, 20}, panel, Vec2(1.f), Vec2(1.f));
    SceneObject* bare = scene.world.CreateObject("NoRect", panel); // takes the panel's rect unchanged
    ExpectRect(inset->Get<UiRect>()->ScreenBounds(), {180, 440}, {180, 80}, "inset by 20 reference pixels");
    ExpectRect(corner->Get<UiRect>()->ScreenBounds(), {365, 525}, {10, 10}, "centred on the top-right corner");
    ExpectRect(UiRect::PlacementOf(*bare).ScreenBounds(), {170, 430}, {200, 100}, "no UiRect");

    // Scaling the panel about its pivot (its centre) scales its children with it.
    panel->SetLocalScale({2.f, 2.f, 1.f});
    ExpectRect(panel->Get<UiRect>()->ScreenBounds(), {70, 380}, {400, 200}, "panel at scale 2");
    // The corner's centre was (100, 50) away from the panel's pivot at (270, 480). Doubled, that
    // puts it at (470, 580), and its own size doubles from 10 to 20.
    ExpectRect(corner->Get<UiRect>()->ScreenBounds(), {460, 570}, {20, 20}, "corner follows the scale");
    // The canvas scale of 0.5 times the panel's 2.
    EXPECT_NEAR(corner->Get<UiRect>()->Placement().PixelScale(), 1.f, 1e-5f) << "text and radii grow too";

    // A quarter turn counter-clockwise swaps the bounds' width and height and moves the corner to the top-left.
    panel->SetLocalScale(Vec3(1.f));
    panel->SetLocalEuler({0.f, 0.f, 90.f});
    ExpectRect(panel->Get<UiRect>()->ScreenBounds(), {220, 380}, {100, 200}, "turned panel");
    // The panel's scale is back at 1, so the offset (100, 50) turned by 90 degrees becomes (-50,
    // 100), which puts the corner at (220, 580).
    const Vec2 c = corner->Get<UiRect>()->ScreenPosition();
    EXPECT_NEAR(c.x, 220.f, 1e-3f);
    EXPECT_NEAR(c.y, 580.f, 1e-3f);
    EXPECT_NEAR(corner->Get<UiRect>()->Placement().Rotation(), 90.f, 1e-3f);
}

TEST(UiRectLayout, ScreenPositionRoundTripsThroughAnchoredPosition) {
    // The coin flight moves a target onto another element's screen position, then tweens anchored positions.
    UiTestScene scene;
    SceneObject* panel = scene.Rect("Panel", {100, 300}, {400, 200});
    panel->SetLocalScale({2.f, 2.f, 1.f});
    SceneObject* target = scene.Rect("Target", {0, 0}, {10, 10}, panel, {0, 0}, {0, 0});
    SceneObject* marker = scene.Rect("Marker", {-200, 700}, {10, 10});
    auto* rect = target->Get<UiRect>();
    // Setting a screen position has to undo the parent's scale too. The marker is (-150, 200)
    // screen pixels from the panel's pivot, and dividing by 2 gives the (-75, 100) that leads to
    // (245, 730) below.
    rect->SetScreenPosition(marker->Get<UiRect>()->ScreenPosition());
    const Vec2 moved = rect->ScreenPosition(), wanted = marker->Get<UiRect>()->ScreenPosition();
    EXPECT_NEAR(moved.x, wanted.x, 1e-3f);
    EXPECT_NEAR(moved.y, wanted.y, 1e-3f);
    // The marker is at screen (170, 830); the panel's pivot at (320, 630) and its bottom-left corner, the
    // target's anchor, at (220, 580) before its scale of 2: (245, 730) in the panel is 25 × 150 screen pixels
    // from the anchor, 50 × 300 reference pixels at the canvas scale of 0.5.
    EXPECT_NEAR(rect->AnchoredPosition().x, 50.f, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 300.f, 1e-3f);
}

TEST(UiRectLayout, FieldsComeFromFiles) {
    UiTestScene scene;
    auto* rect = scene.world.CreateObject("E", scene.canvas)->AddBehaviour<UiRect>();
    // SetField returns an empty string when it accepts the value and a non-empty one when it
    // refuses.
    EXPECT_EQ(rect->SetField("anchorMin", Json::array({0, 1})), "");
    EXPECT_EQ(rect->SetField("anchorMax", Json::array({0, 1})), "");
    EXPECT_EQ(rect->SetField("pivot", Json::array({0, 1})), "");
    EXPECT_EQ(rect->SetField("anchoredPosition", Json::array({40, -40})), "");
    EXPECT_EQ(rect->SetField("sizeDelta", Json::array({200, 100})), "");
    // Anchor and pivot are both the top-left corner: 40 to the right is 20 on screen, and 40 down
    // puts the top at 940, so a rect 50 high starts at 890.
    ExpectRect(rect->ScreenBounds(), {20, 890}, {100, 50}, "from fields");
    EXPECT_EQ(scene.canvas->Get<Canvas>()->SetField("scaleMode", "EXPAND"), "");
    EXPECT_NE(scene.canvas->Get<Canvas>()->SetField("scaleMode", "STRETCH"), "");
}

} // namespace
