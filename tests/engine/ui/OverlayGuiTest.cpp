// The developer overlay pass in a headless world: who takes part, what each pass records (in top-left pixels), and
// buttons clicked by the pointer's press in the same frame.

#include "engine/ui/OverlayGui.h"
#include "engine/core/World.h"
#include "engine/ui/ScreenFrame.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Draws a row of five buttons along the bottom, a label and a box, and keeps what the buttons said.
class DeveloperRow : public Behaviour {
    ENGINE_CLASS(DeveloperRow, Behaviour)
public:
    int passes = 0;
    int clickedButton = -1;
    int clicks = 0;

    void OnOverlay() override {
        ++passes;
        OverlayGui& gui = OverlayGui::Of(GetWorld());
        const float w = float(GetWorld().ScreenWidth()) / 5.f;
        const float h = float(GetWorld().ScreenHeight());
        for (int i = 0; i < 5; ++i)
            if (gui.Button({float(i) * w, h - 104.f, w, 96.f}, "B" + std::to_string(i), 28.f)) {
                clickedButton = i;
                ++clicks;
            }
        gui.Label({10.f, 10.f, 200.f, 40.f}, "Level 3", 30.f, Color{1.f, 1.f, 0.f, 1.f}, OverlayAlign::LEFT);
        gui.Box({0.f, 0.f, 540.f, 60.f}, Color{0.f, 0.f, 0.f, 0.5f});
    }
};

struct OverlayScene {
    World world;
    DeveloperRow* row;

    OverlayScene() {
        ScreenFrame::Of(world); // runs the overlay pass at the end of every frame
        row = world.CreateObject("Developer")->AddBehaviour<DeveloperRow>();
    }
    OverlayGui& Gui() { return OverlayGui::Of(world); }
    /// A press at a point given in overlay pixels (origin top-left), released the frame after.
    void TapOverlayPoint(Vec2 topLeft) {
        const Vec2 pixels{topLeft.x, float(world.ScreenHeight()) - topLeft.y};
        world.GetInput().InjectPointerDown(pixels);
        world.Step();
        world.GetInput().InjectPointerUp(pixels);
    }
};

} // namespace

TEST(OverlayGuiPass, RecordsEveryCallOfTheFrameInTopLeftPixels) {
    OverlayScene s;
    s.world.RunFrames(3);
    EXPECT_EQ(s.row->passes, 3) << "once per frame";

    const std::vector<OverlayCall>& calls = s.Gui().Calls();
    ASSERT_EQ(calls.size(), 7u) << "the last pass only";
    const std::vector<OverlayCall> buttons = s.Gui().CallsOf(OverlayCall::Kind::BUTTON);
    ASSERT_EQ(buttons.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[size_t(i)].rect, (OverlayRect{108.f * float(i), 856.f, 108.f, 96.f}));
        EXPECT_EQ(buttons[size_t(i)].label, "B" + std::to_string(i));
        EXPECT_FLOAT_EQ(buttons[size_t(i)].fontSize, 28.f);
        EXPECT_FALSE(buttons[size_t(i)].clicked);
    }
    EXPECT_EQ(calls[5].kind, OverlayCall::Kind::LABEL);
    EXPECT_EQ(calls[5].label, "Level 3");
    EXPECT_EQ(calls[5].align, OverlayAlign::LEFT);
    EXPECT_EQ(calls[5].colour, (Color{1.f, 1.f, 0.f, 1.f}));
    EXPECT_EQ(calls[6].kind, OverlayCall::Kind::BOX);
    EXPECT_EQ(calls[6].rect, (OverlayRect{0.f, 0.f, 540.f, 60.f}));

    // The bottom row is at the bottom of the pointer's space (origin bottom-left).
    EXPECT_TRUE(s.Gui().IsOverButton({300.f, 50.f}));
    EXPECT_FALSE(s.Gui().IsOverButton({300.f, 500.f}));
    EXPECT_TRUE(s.Gui().IsOverButton({300.f, 100.f}));
    EXPECT_FALSE(s.Gui().IsOverButton({300.f, 4.f})) << "the 8 pixels under the row are not a button";
}

TEST(OverlayGuiPass, OnlyEnabledBehavioursOnActiveObjectsTakePart) {
    OverlayScene s;
    s.row->SetEnabled(false);
    s.world.Step();
    EXPECT_EQ(s.row->passes, 0);
    EXPECT_TRUE(s.Gui().Calls().empty()) << "the record starts afresh each pass";
    s.row->SetEnabled(true);
    s.row->Object().SetActive(false);
    s.world.Step();
    EXPECT_EQ(s.row->passes, 0);
    s.row->Object().SetActive(true);
    s.world.Step();
    EXPECT_EQ(s.row->passes, 1);
}

TEST(OverlayGuiButton, ClickedByAPressInsideItInThatFrameOnly) {
    OverlayScene s;
    struct Case {
        const char* what;
        Vec2 topLeft;
        int button; // -1: none
    };
    const Case cases[] = {
        {"the middle of the fourth button", {3.5f * 108.f, 900.f}, 3},
        {"the top-left corner of the first", {0.f, 856.f}, 0},
        {"the bottom edge of the last", {539.f, 952.f}, 4},
        {"just above the row", {270.f, 855.f}, -1},
        {"below the row, on the screen's edge", {270.f, 958.f}, -1},
        {"the label, which is not a button", {50.f, 30.f}, -1},
    };
    for (const Case& c : cases) {
        s.row->clickedButton = -1;
        s.row->clicks = 0;
        s.TapOverlayPoint(c.topLeft);
        EXPECT_EQ(s.row->clickedButton, c.button) << c.what;
        EXPECT_EQ(s.row->clicks, c.button < 0 ? 0 : 1) << c.what;
        if (c.button >= 0) {
            EXPECT_TRUE(s.Gui().CallsOf(OverlayCall::Kind::BUTTON)[size_t(c.button)].clicked) << c.what;
        }
        // Holding and releasing afterwards clicks nothing more.
        s.world.RunFrames(2);
        EXPECT_EQ(s.row->clicks, c.button < 0 ? 0 : 1) << c.what;
    }
}
