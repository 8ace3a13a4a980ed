// The drag hook: a press that begins over a collider drags that collider's object every frame up to the release.

#include "PhysicsTestKit.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace PhysicsTestKit;

namespace {

/// A camera looking along +Z from z = -10, 100 pixels to the unit: pixel (x, y) looks at world (x / 100, y / 100).
std::optional<Ray> StraightAhead(Vec2 pixels) {
    return Ray{{pixels.x / 100.f, pixels.y / 100.f, -10.f}, Axis::c_Forward};
}

class PointerDrag : public ::testing::Test {
protected:
    Journal journal;
    World world{OneTickPerFrame()};
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    // The control panel's touch area: a trigger covering world x, y in 0..2, i.e. pixels 0..200.
    SceneObject* panel = Box(world, "panel", {1, 1, 0}, {2, 2, 0.1f}, true);
    ContactProbe* probe = Probe(panel, journal);

    void SetUp() override { physics.SetPointerRay(StraightAhead); }
};

TEST_F(PointerDrag, PressOverTheColliderDragsEveryFrameUntilRelease) {
    world.GetInput().InjectPointerDown({100, 100});
    world.Step();
    EXPECT_EQ(probe->drags, 1) << "the press frame counts";
    EXPECT_EQ(physics.DragTarget(), panel);
    // Moving off the collider does not end the drag; only the release does.
    world.GetInput().InjectPointerMove({900, 900});
    world.RunFrames(3);
    EXPECT_EQ(probe->drags, 4);
    world.GetInput().InjectPointerUp({900, 900});
    world.RunFrames(3);
    EXPECT_EQ(probe->drags, 5) << "the release frame counts, later ones do not";
    EXPECT_EQ(physics.DragTarget(), nullptr);
}

TEST_F(PointerDrag, APressMoveAndReleaseInOneFrameDragOnceWithTheMove) {
    // A slow frame can hold a whole drag. The press picks its target where it went down (over the panel), not
    // where the pointer ended up (off it), and the release frame still sees the movement.
    Input& input = world.GetInput();
    input.InjectPointerDown({150, 100});
    input.InjectPointerMove({900, 100});
    input.InjectPointerUp({900, 100});
    world.Step();
    EXPECT_EQ(probe->drags, 1);
    EXPECT_EQ(probe->dragDelta, Vec2(750, 0));
    EXPECT_EQ(physics.DragTarget(), nullptr) << "the drag ended with the release";
    world.RunFrames(2);
    EXPECT_EQ(probe->drags, 1);
}

TEST_F(PointerDrag, PressElsewhereDragsNothing) {
    world.GetInput().InjectPointerDown({500, 500});
    world.RunFrames(2);
    world.GetInput().InjectPointerMove({100, 100}); // sliding onto it later does not start a drag
    world.RunFrames(2);
    EXPECT_EQ(probe->drags, 0);
}

TEST_F(PointerDrag, OnlyEnabledBehavioursOfTheHitObjectAreDragged) {
    ContactProbe* second = Probe(panel, journal);
    second->SetEnabled(false);
    SceneObject* behind = Box(world, "behind", {1, 1, 5}, {2, 2, 1});
    ContactProbe* hidden = Probe(behind, journal);
    world.GetInput().InjectPointerDown({100, 100});
    world.RunFrames(2);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"panel drag", "panel drag"}));
    EXPECT_EQ(hidden->drags, 0) << "only the first collider along the ray is pressed";
}

TEST_F(PointerDrag, DestroyingTheTargetEndsTheDrag) {
    world.GetInput().InjectPointerDown({100, 100});
    world.Step();
    world.Destroy(panel);
    world.RunFrames(3);
    EXPECT_EQ(physics.DragTarget(), nullptr);
}

TEST(PointerDragSource, WithoutARaySourceNothingIsDraggedAndItIsSaidOnce) {
    Journal journal;
    World world(OneTickPerFrame());
    ContactProbe* probe = Probe(Box(world, "panel", {1, 1, 0}, {2, 2, 0.1f}, true), journal);
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        world.GetInput().InjectPointerDown({100, 100});
        world.Step();
        world.GetInput().InjectPointerUp({100, 100});
        world.Step();
    }
    EXPECT_EQ(probe->drags, 0);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
}

} // namespace
