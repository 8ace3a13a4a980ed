/*
 * Checks how nested canvas groups combine, first for pointer input and then for drawn opacity.
 * Both tests are tables: each row builds a fresh LayeredButtons scene and sets the outer and inner
 * group through Apply. The pointer test then taps the screen centre and reads two click counters,
 * while the alpha test draws into a recording painter and reads the colours. Both rely on the back
 * button, created first, lying beneath the groups.
 */
#include "UiTestScene.h"

#include "engine/ui/RecordingUiPainter.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::UiTestScene;

namespace {

// The defaults describe a group that changes nothing, so a table row names only the flags it is
// about.
struct GroupFlags {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksPointer = true;
    bool ignoreParentGroups = false;
    bool enabled = true;
};

// Writes all five flags, defaults included, so the result depends on the row alone and not on what
// a new group starts with.
void Apply(CanvasGroup& g, const GroupFlags& f) {
    g.SetAlpha(f.alpha);
    g.SetInteractable(f.interactable);
    g.SetBlocksPointer(f.blocksPointer);
    g.SetIgnoreParentGroups(f.ignoreParentGroups);
    g.SetEnabled(f.enabled);
}

// A full-screen button at the back; over it an outer group, an inner group inside it, and a button in the middle
// of the screen inside the inner group.
struct LayeredButtons {
    UiTestScene scene;
    CanvasGroup* outer;
    CanvasGroup* inner;
    UiImage* frontImage;
    int backClicks = 0, frontClicks = 0;

    LayeredButtons() {
        SceneObject* back = scene.Fill("Back");
        back->AddBehaviour<UiImage>();
        // The listeners capture this, so the struct has to stay where it was built; a copy would
        // leave them counting into the old one.
        back->AddBehaviour<UiButton>()->OnClick().AddListener([this] { ++backClicks; });
        SceneObject* outerObject = scene.Fill("Outer");
        outer = outerObject->AddBehaviour<CanvasGroup>();
        SceneObject* innerObject = scene.Fill("Inner", outerObject);
        inner = innerObject->AddBehaviour<CanvasGroup>();
        SceneObject* front = scene.Rect("Front", {0, 0}, {400, 400}, innerObject);
        frontImage = front->AddBehaviour<UiImage>();
        front->AddBehaviour<UiButton>()->OnClick().AddListener([this] { ++frontClicks; });
    }
};

struct PointerCase {
    const char* name;
    GroupFlags outer, inner;
    // The pair tells three outcomes apart: 1, 0 is a front click, 0, 1 a press that fell through,
    // and 0, 0 a press that was taken without any reaction.
    int frontClicks, backClicks;
};

TEST(CanvasGroupPointer, GroupsDecideWhoTakesThePress) {
    const PointerCase cases[] = {
        {"NoFlagsSet", {}, {}, 1, 0},
        {"InvisibleGroupStillTakesThePress", {}, {.alpha = 0.f}, 1, 0},
        {"NotInteractableTakesThePressButNothingReacts", {.interactable = false}, {}, 0, 0},
        {"InnerGroupIgnoresTheOuterOne", {.interactable = false}, {.ignoreParentGroups = true}, 1, 0},
        {"OuterPassesThePointerThrough", {.blocksPointer = false}, {}, 0, 1},
        {"InnerPassesThePointerThrough", {}, {.blocksPointer = false}, 0, 1},
        {"InnerBlocksAgainIgnoringTheOuter", {.blocksPointer = false}, {.ignoreParentGroups = true}, 1, 0},
        {"HiddenViewNeitherReactsNorBlocks", {.alpha = 0.f, .interactable = false, .blocksPointer = false}, {}, 0, 1},
        {"DisabledGroupHasNoEffect", {.interactable = false, .enabled = false}, {}, 1, 0},
    };
    for (const PointerCase& c : cases) {
        LayeredButtons ui;
        Apply(*ui.outer, c.outer);
        Apply(*ui.inner, c.inner);
        // The centre lies inside both buttons, so the group flags alone decide which one gets the
        // press.
        ui.scene.Tap({270, 480});
        EXPECT_EQ(ui.frontClicks, c.frontClicks) << c.name;
        EXPECT_EQ(ui.backClicks, c.backClicks) << c.name;
    }
}

struct AlphaCase {
    const char* name;
    GroupFlags outer, inner;
    float imageAlpha;
    float drawnAlpha; // < 0: not drawn at all
};

TEST(CanvasGroupAlpha, MultipliesDownTheHierarchy) {
    const AlphaCase cases[] = {
        {"Opaque", {}, {}, 1.f, 1.f},
        {"NestedHalves", {.alpha = 0.5f}, {.alpha = 0.5f}, 1.f, 0.25f},
        {"WithTheImageOwnAlpha", {.alpha = 0.5f}, {.alpha = 0.8f}, 0.5f, 0.2f},
        {"IgnoringTheOuterGroup", {.alpha = 0.5f}, {.alpha = 0.5f, .ignoreParentGroups = true}, 1.f, 0.5f},
        {"DisabledGroupCountsAsOpaque", {.alpha = 0.5f, .enabled = false}, {.alpha = 0.5f}, 1.f, 0.5f},
        {"FadedOutIsNotDrawn", {.alpha = 0.f}, {}, 1.f, -1.f},
    };
    for (const AlphaCase& c : cases) {
        LayeredButtons ui;
        Apply(*ui.outer, c.outer);
        Apply(*ui.inner, c.inner);
        ui.frontImage->SetColour({1.f, 0.5f, 0.f, c.imageAlpha});
        RecordingUiPainter painter;
        ui.scene.Ui().Draw(painter);
        // The back button's image is drawn first, the front one second.
        ASSERT_EQ(painter.Calls().size(), c.drawnAlpha < 0.f ? 1u : 2u) << c.name;
        if (c.drawnAlpha < 0.f) continue;
        // Index 1 exists here, because the size check above leaves the test on a mismatch and
        // undrawn rows have already continued.
        const UiPaintCall& front = painter.Calls()[1];
        EXPECT_NEAR(front.colour.a, c.drawnAlpha, 1e-5f) << c.name;
        EXPECT_NEAR(front.colour.g, 0.5f, 1e-5f) << c.name << ": only alpha changes";
        // GroupState holds the product of the groups without the image's own alpha: 0.5 * 0.8 =
        // 0.4, and times the image's 0.5 gives the 0.2 drawn.
        EXPECT_NEAR(ui.frontImage->GroupState().alpha * c.imageAlpha, c.drawnAlpha, 1e-5f) << c.name;
    }
}

} // namespace
