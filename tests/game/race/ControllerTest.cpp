// Drag steering through real presses: a drag that begins over the touch area turns the player's runner by
// "Mouse X" × rotationSense radians, to the right for a drag to the right; blocked steering turns nothing.

#include "game/race/RaceWorld.h"

#include "game/race/Controller.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace RaceTest;

struct Steering {
    Steering() {
        player = race.AddPlayer();
        controller = race.Add<Controller>("Touch Area", [&](Controller& c) {
            c.rotationSense = 0.05f;
            c.Object().SetPosition(c_TouchArea);
            c.Object().AddBehaviour<Engine::BoxCollider>()->SetTrigger(true);
        });
        race.Step();
    }
    float Yaw() const { return Engine::YawDegrees(player->Object().Rotation()); }

    static constexpr Vec3 c_TouchArea{0.f, 50.f, -500.f};
    RaceWorld race;
    Player* player = nullptr;
    Controller* controller = nullptr;
};

TEST(ControllerDrag, TurnsByMouseXTimesSenseInTheDragsDirection) {
    struct Case {
        const char* name;
        float pixelsPerFrame;
    };
    for (const Case c : {Case{"right", 6.f}, Case{"left", -4.f}}) {
        SCOPED_TRACE(c.name);
        Steering s;
        s.race.PointRaysAt(Steering::c_TouchArea);
        const Vec3 at = s.player->Object().Position();
        s.race.Drag(s.race.Centre(), {c.pixelsPerFrame, 0.f}, 10);
        // "Mouse X" reads a tenth of a unit per pixel on a 540-pixel-wide screen.
        const float radians = 10.f * c.pixelsPerFrame * 0.1f * s.controller->rotationSense;
        EXPECT_NEAR(s.Yaw(), radians * 180.f / std::numbers::pi_v<float>, 1e-2f);
        EXPECT_NEAR(glm::distance(s.player->Object().Position(), at), 0.f, 1e-3f) << "turned about its own position";
    }
}

TEST(ControllerDrag, APressMoveAndReleaseInOneFrameSteerByTheMove) {
    // At a low frame rate a short drag arrives whole in one frame.
    Steering s;
    s.race.PointRaysAt(Steering::c_TouchArea);
    Engine::Input& input = s.race.world->GetInput();
    const Vec2 from = s.race.Centre();
    input.InjectPointerDown(from);
    input.InjectPointerMove(from + Vec2(30.f, 0.f));
    input.InjectPointerUp(from + Vec2(30.f, 0.f));
    s.race.Step();
    const float radians = 30.f * 0.1f * s.controller->rotationSense;
    EXPECT_NEAR(s.Yaw(), radians * 180.f / std::numbers::pi_v<float>, 1e-2f);
}

TEST(ControllerDrag, DoesNothingWhileSteeringIsBlockedOrThePressBeganElsewhere) {
    Steering blocked;
    blocked.race.PointRaysAt(Steering::c_TouchArea);
    blocked.player->ControlDisabled = true;
    blocked.race.Drag(blocked.race.Centre(), {6.f, 0.f}, 10);
    EXPECT_NEAR(blocked.Yaw(), 0.f, 1e-4f);

    Steering elsewhere;
    elsewhere.race.PointRaysAt({0.f, 50.f, 500.f}); // nothing to press there
    elsewhere.race.Drag(elsewhere.race.Centre(), {6.f, 0.f}, 10);
    EXPECT_NEAR(elsewhere.Yaw(), 0.f, 1e-4f);
}

} // namespace
