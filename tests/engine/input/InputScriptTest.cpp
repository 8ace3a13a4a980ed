/*
 * Feeds timed pointer and key events into a world and checks what a behaviour reading the input
 * each frame makes of them. A script is fed just before every Step, so that its events are in
 * place when the probe's OnFrame reads the input. The probe sums what it sees, which lets the
 * totals at the end show a lost or doubled event. The last test injects pointer events without a
 * script.
 */
#include "engine/input/InputScript.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Reads the input every frame, as game code does.
class InputProbe : public Behaviour {
public:
    const ClassInfo& GetClass() const override { return Behaviour::StaticClass(); }
    int presses = 0, releases = 0, heldFrames = 0, keyDowns = 0;
    float mouseX = 0.f;
    Vec2 lastPosition{0.f};
    void OnFrame() override {
        const Input& in = GetInput();
        // A true flag adds one, so each sum counts the frames in which the flag was set.
        presses += in.PointerPressed();
        releases += in.PointerReleased();
        heldFrames += in.PointerHeld();
        keyDowns += in.KeyDown("R");
        mouseX += in.Axis("Mouse X");
        lastPosition = in.PointerPosition();
    }
};

TEST(InputScript, PressDragReleaseAndKeysReachTheGame) {
    World world; // 540 px wide, 1/60 s frames
    auto* probe = world.CreateObject("Probe")->AddBehaviour<InputProbe>();
    InputScript script;
    // The drag starts where the press was and the release is where the drag ended, so only the
    // drag itself moves the pointer.
    script.Press(0.1f, {100, 400}).Drag(0.1f, 0.6f, {100, 400}, {370, 400}).Release(0.7f, {370, 400}).Key(0.8f, "R");
    while (world.GetTime().unscaledTime < 1.f) {
        script.Feed(world);
        world.Step();
    }
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(probe->releases, 1);
    EXPECT_NEAR(probe->heldFrames, 36, 2) << "held from 0.1 s to 0.7 s";
    EXPECT_EQ(probe->keyDowns, 1) << "a key down is seen in exactly one frame";
    // 270 px to the right on a 540 px screen: tenths of a pixel, so the axis sums to 27.
    EXPECT_NEAR(probe->mouseX, 27.f, 1e-3f);
    EXPECT_EQ(probe->lastPosition, Vec2(370, 400));
}

TEST(InputScript, ADragGesturePressesMovesOverItsDurationAndReleasesAtTheEnd) {
    World world;
    auto* probe = world.CreateObject("Probe")->AddBehaviour<InputProbe>();
    InputScript script;
    script.DragGesture(0.5f, {100, 400}, {370, 400}, 0.5f);
    int releasedAt = -1;
    while (world.GetTime().unscaledTime < 1.5f) {
        script.Feed(world);
        world.Step();
        // Keeps the first frame at which the release shows; the check for a negative value stops
        // later frames from overwriting it.
        if (probe->releases == 1 && releasedAt < 0) releasedAt = static_cast<int>(world.GetTime().frameCount);
    }
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(probe->releases, 1);
    EXPECT_NEAR(probe->heldFrames, 31, 1) << "held from 0.5 s to 1 s, the release frame included";
    EXPECT_NEAR(releasedAt, 60, 1) << "released at 1 s";
    EXPECT_NEAR(probe->mouseX, 27.f, 1e-3f);
    EXPECT_EQ(probe->lastPosition, Vec2(370, 400));

    // No duration: pressed, moved and released within one frame, still one press and one release.
    World quick;
    auto* tap = quick.CreateObject("Probe")->AddBehaviour<InputProbe>();
    InputScript flick;
    flick.DragGesture(0.f, {10, 10}, {50, 10}, 0.f);
    for (int i = 0; i < 5; ++i) {
        flick.Feed(quick);
        quick.Step();
    }
    EXPECT_EQ(tap->presses, 1);
    EXPECT_EQ(tap->releases, 1);
    EXPECT_EQ(tap->lastPosition, Vec2(50, 10));
}

TEST(InputScript, MouseXDoesNotDependOnTheScreenWidth) {
    WorldDesc desc;
    desc.screenWidth = 1080;
    World world(desc);
    auto* probe = world.CreateObject("Probe")->AddBehaviour<InputProbe>();
    world.GetInput().InjectPointerDown({0, 0});
    world.Step();
    // The press had a frame of its own, so this move is measured from x = 0: 540 of 1080 px equals
    // 270 of 540 px, which is 27.
    world.GetInput().InjectPointerMove({540, 0}); // half of this screen's width
    world.Step();
    EXPECT_NEAR(probe->mouseX, 27.f, 1e-3f) << "half the width reads the same as on a 540 px screen";
}

} // namespace
