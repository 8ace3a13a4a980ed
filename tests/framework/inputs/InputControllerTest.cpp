/*
 * Feeds pointer events to one touch controller at a time and checks which calls reach a receiver
 * on the same object, in what order and with what values. Rig builds the world, and its Press,
 * Move and Release inject one event and step one frame, so the recorded calls can be read frame by
 * frame. The tests go from converting pixels, through taps and drags, to the direction threshold
 * and the joystick's dead zone, cap and moving centre. Unless a test asks for another context,
 * values are in pixels.
 */
#include "framework/inputs/DirectionController.h"
#include "framework/inputs/JoyStickController.h"
#include "framework/inputs/PositionController.h"
#include "framework/inputs/SwipeController.h"
#include "framework/inputs/TapController.h"
#include "framework/utils/Maths.h"

#include "framework/support/FrameworkFixture.h"

#include "engine/core/Input.h"

#include <cmath>
#include <optional>

using namespace BaseTemplate::Inputs;
using BaseTemplate::Utils::Maths;
using Engine::LogLevel;
using Engine::Vec2;
using FrameworkTest::Headless;

namespace {

/// Receives every controller's calls and writes them down, one line each.
class Receiver : public Engine::Behaviour,
                 public ITapController,
                 public ISwipeController,
                 public IPositionController,
                 public IDirectionController,
                 public IJoyStickController {
    ENGINE_CLASS(Receiver, Engine::Behaviour)
public:
    std::vector<std::string> calls;
    // Unrounded copies of the direction and stick moves, for counting and for comparing with a
    // tolerance. Take() does not clear them.
    std::vector<Vec2> moves;

    void OnTap(Vec2 p) override { Add("tap", p); }
    // Swipes carry a single number, which goes into x with y left at 0. A vertical swipe is
    // written the same way.
    void OnStartSwipe(float v) override { Add("swipe start", {v, 0.f}); }
    void OnMoveSwipe(float v) override { Add("swipe move", {v, 0.f}); }
    void OnEndSwipe(float v) override { Add("swipe end", {v, 0.f}); }
    void OnStartPos(Vec2 p) override { Add("pos start", p); }
    void OnMovePos(Vec2 p) override { Add("pos move", p); }
    void OnEndPos(Vec2 p) override { Add("pos end", p); }
    void OnStartDirection() override { Add("dir start", {}); }
    void OnMoveDirection(Vec2 p) override {
        Add("dir move", p);
        moves.push_back(p);
    }
    void OnEndDirection() override { Add("dir end", {}); }
    void OnStartStick(Vec2 p) override { Add("stick start", p); }
    void OnMoveStick(Vec2 p) override {
        Add("stick move", p);
        moves.push_back(p);
    }
    void OnEndStick(Vec2 p) override { Add("stick end", p); }

private:
    // Three fixed decimals hide float noise and make the lines comparable as text: 0.0345 is
    // written as 0.034.
    void Add(const std::string& what, Vec2 p) { calls.push_back(fmt::format("{} {:.3f},{:.3f}", what, p.x, p.y)); }
};

/// A headless world (1080 × 1920, frames of 1/60 s) and one object with the controller C and the receiver.
template <class C> struct Rig {
    explicit Rig(const std::function<void(C&)>& setup = {}, bool withReceiver = true) : h(Desc()) {
        h.Load([&](Engine::World& w) {
            Engine::SceneObject* o = w.CreateObject("Touch");
            controller = o->AddBehaviour<C>();
            // Without a receiver the pointer stays null, and Take() must not be called on such a
            // rig.
            if (withReceiver) receiver = o->AddBehaviour<Receiver>();
            // Set before setup runs, so that setup can choose another input type. In PIXEL the
            // injected positions come back unchanged, which keeps the expected numbers easy to
            // follow.
            Set("m_InputType", "PIXEL");
            if (setup) setup(*controller);
        });
    }
    static Engine::WorldDesc Desc() {
        Engine::WorldDesc d;
        d.screenWidth = 1080;
        d.screenHeight = 1920;
        return d;
    }
    // SetField answers with an empty text on success. A failed ASSERT leaves only this function:
    // the test is marked as failed, but its caller goes on.
    void Set(std::string_view field, const Engine::Json& value) { ASSERT_EQ(controller->SetField(field, value), ""); }
    void Press(Vec2 p) {
        h.world->GetInput().InjectPointerDown(p);
        h.world->Step();
    }
    void Move(Vec2 p) {
        h.world->GetInput().InjectPointerMove(p);
        h.world->Step();
    }
    /// A press while the controller is switched off; it is back on for the next frame.
    void PressUnseen(Vec2 p) {
        controller->SetEnabled(false);
        Press(p);
        // The pointer is still down, so the next event the controller meets is a release for which
        // it saw no press.
        controller->SetEnabled(true);
    }
    void Release(Vec2 p) {
        h.world->GetInput().InjectPointerUp(p);
        h.world->Step();
    }
    std::vector<std::string> Take() { return std::exchange(receiver->calls, {}); }

    Headless h;
    C* controller = nullptr;
    Receiver* receiver = nullptr;
};

} // namespace

TEST(MathsTest, RemapClampsAndIsSameSignCountsZeroAsPositive) {
    struct Case {
        float value, in1, in2, out1, out2, expected;
    };
    // Case four: (1.55 - 0.1) / (3 - 0.1) = 0.5. The last case has an input range of no width and
    // gives the lower output, 4, where a plain division would be by zero.
    for (const Case& c : {Case{5, 0, 10, 0, 1, 0.5f}, Case{20, 0, 10, 0, 1, 1.f}, Case{-3, 0, 10, 0, 1, 0.f},
                          Case{1.55f, 0.1f, 3, 0, 1, 0.5f}, Case{7, 2, 2, 4, 9, 4.f}})
        EXPECT_NEAR(Maths::Remap(c.value, c.in1, c.in2, c.out1, c.out2), c.expected, 1e-6f) << c.value;
    EXPECT_FALSE(Maths::IsSameSign(0, -1));
    EXPECT_TRUE(Maths::IsSameSign(-2, -3));
    EXPECT_TRUE(Maths::IsSameSign(0, 4));
}

TEST(InputControllerTest, ContextsConvertPixels) {
    Rig<TapController> rig;
    // 540 / 1080 = 0.5 and 480 / 1920 = 0.25. The type passed here applies to this call, as the
    // next check still gets the controller's own PIXEL.
    EXPECT_EQ(rig.controller->ApplyContext({540, 480}, true, InputController::InputType::SCREEN_RATE),
              Vec2(0.5f, 0.25f));
    EXPECT_EQ(rig.controller->ApplyContext({540, 480}), Vec2(540, 480)); // the controller's own PIXEL

    Engine::LogCapture log;
    // A value that matches no input type gives (0, 0) and an info line instead of the raw pixels.
    EXPECT_EQ(rig.controller->ApplyContext({540, 480}, true, static_cast<InputController::InputType>(7)), Vec2(0.f));
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::INFO, "Input context not found."),
              std::vector<std::string>{"Input context not found."});

    // A screen with no size reads (0, 0), never a NaN.
    EXPECT_EQ(InputController::ScreenRate({5, 5}, {0, 1920}), Vec2(0.f));
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "Input screen rate").size(), 1u);
}

TEST(InputControllerTest, WorldUnitsLieOnThePlaneAtTheDepthInTheCamerasOwnFrame) {
    Rig<TapController> rig;
    // A camera somewhere, turned a quarter to the right: its frame is not the world's.
    Engine::SceneObject* cam = rig.h.world->CreateObject("Main Camera");
    cam->SetPosition({4, 2, -7});
    cam->SetRotation(Engine::EulerToQuat({0, 90, 0}));
    auto* camera = cam->AddBehaviour<Engine::Camera>();
    camera->SetFieldOfView(60);
    rig.Set("m_InputType", "WORLD_UNIT");
    EXPECT_EQ(rig.controller->WorldDepth(), 10.f);

    // The middle of the 1080 × 1920 screen. It must read (0, 0) although the camera is neither at
    // the origin nor facing along a world axis it started with.
    const Vec2 centre = rig.controller->ApplyContext({540, 960});
    EXPECT_NEAR(centre.x, 0.f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.f, 1e-4f);
    // The top edge of the screen is depth × tan(30°) above the centre, the right edge that × the aspect.
    const float halfHeight = 10.f * std::tan(glm::radians(30.f));
    const Vec2 corner = rig.controller->ApplyContext({1080, 1920});
    EXPECT_NEAR(corner.y, halfHeight, 1e-3f);
    EXPECT_NEAR(corner.x, halfHeight * 1080.f / 1920.f, 1e-3f);
}

TEST(InputControllerTest, WorldUnitsWithoutAMainCameraReadZeroWithOneWarning) {
    Rig<TapController> rig([](TapController& c) { ASSERT_EQ(c.SetField("m_InputType", "WORLD_UNIT"), ""); });
    Engine::LogCapture log;
    EXPECT_EQ(rig.controller->ApplyContext({540, 960}), Vec2(0.f));
    EXPECT_EQ(rig.controller->ApplyContext({10, 10}), Vec2(0.f));
    // Two conversions fail but one warning is logged, so a missing camera does not fill the log
    // frame after frame.
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "TapController on 'Touch': no main camera").size(), 1u);
}

TEST(InputControllerTest, AControllerWithoutAReceiverSaysSoAtCreation) {
    // Opened before the rig, because the error is logged while the rig is being built.
    Engine::LogCapture log;
    Rig<SwipeController> rig({}, false);
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::ERROR),
              std::vector<std::string>{"No implementation found for the input system."});
    rig.Press({1, 1}); // events go nowhere, and nothing breaks
    rig.Release({2, 2});
}

TEST(InputControllerTest, TapSendsOneCallPerPressAtThePress) {
    Rig<TapController> rig;
    rig.Press({100, 200});
    rig.Move({300, 400});
    rig.Release({300, 400});
    rig.h.world->Step();
    // The tap carries the press point (100, 200), not the release point. The move, the release and
    // the idle frame after it add nothing.
    EXPECT_EQ(rig.Take(), std::vector<std::string>{"tap 100.000,200.000"});
    EXPECT_FALSE(rig.controller->IsInputActive());
}

TEST(InputControllerTest, DragControllersRunTheHeldStepOnThePressFrameAndEndOnEveryRelease) {
    Rig<SwipeController> swipe([](SwipeController& c) { ASSERT_EQ(c.SetField("m_Sensitivity", 2), ""); });
    swipe.Press({100, 50});
    swipe.Move({130, 90});
    swipe.Release({140, 95});
    // Start and end carry the raw x, and only the moves are scaled by the sensitivity of 2: (130 -
    // 100) × 2 = 60, then (140 - 130) × 2 = 20. The release frame sends its move before the end
    // call, so the last stretch of the drag is not lost.
    EXPECT_EQ(swipe.Take(), (std::vector<std::string>{"swipe start 100.000,0.000", "swipe move 0.000,0.000",
                                                      "swipe move 60.000,0.000", "swipe move 20.000,0.000",
                                                      "swipe end 140.000,0.000"}));
    // A press the controller did not see (it was switched off): its release still sends the end call.
    swipe.PressUnseen({5, 5});
    swipe.Release({7, 8});
    // No start and no moves: without a seen press the held step does not run, and the end call
    // reports the release point.
    EXPECT_EQ(swipe.Take(), std::vector<std::string>{"swipe end 7.000,0.000"});

    Rig<SwipeController> vertical(
        [](SwipeController& c) { ASSERT_EQ(c.SetField("m_SwipeDirection", "VERTICAL"), ""); });
    vertical.Press({100, 50});
    vertical.Move({130, 90});
    // The vertical swipe takes y, 90 - 50 = 40, and ignores the 30 pixels in x. The value is
    // unscaled, as no sensitivity is set here.
    EXPECT_EQ(vertical.Take().back(), "swipe move 40.000,0.000");

    Rig<PositionController> position;
    position.Press({10, 20});
    position.Move({15, 10});
    position.Release({15, 10});
    position.PressUnseen({3, 3});
    position.Release({1, 2});
    // Moves are differences from the frame before, (15 - 10, 10 - 20) = (5, -10), while start and
    // end are positions. The release at an unchanged point still sends a zero move first.
    EXPECT_EQ(position.Take(),
              (std::vector<std::string>{"pos start 10.000,20.000", "pos move 0.000,0.000", "pos move 5.000,-10.000",
                                        "pos move 0.000,0.000", "pos end 15.000,10.000", "pos end 1.000,2.000"}));

    Rig<DirectionController> direction;
    direction.PressUnseen({3, 3});
    direction.Release({1, 2});
    EXPECT_EQ(direction.Take(), std::vector<std::string>{"dir end 0.000,0.000"});
    Rig<JoyStickController> stick;
    stick.PressUnseen({3, 3});
    stick.Release({1, 2});
    // A stick that was not started ends at (0, 0), unlike swipe and position, which report the
    // release point.
    EXPECT_EQ(stick.Take(), std::vector<std::string>{"stick end 0.000,0.000"});
}

TEST(InputControllerTest, DirectionThresholdAppliesToEachFrame) {
    struct Case {
        const char* name;
        const char* type;
        bool fastFirst;
        size_t moves;
    };
    // Ten frames of 0.1 pixels each (threshold 0.2): never enough alone, even though they add up to 1.
    for (const Case& c :
         {Case{"slow, on input", "ON_INPUT", false, 0}, Case{"slow, continuous", "CONTINUOUS", false, 0},
          Case{"fast then slow, on input", "ON_INPUT", true, 1},
          Case{"fast then slow, continuous", "CONTINUOUS", true, 11}}) {
        Rig<DirectionController> rig(
            [&](DirectionController& d) { ASSERT_EQ(d.SetField("m_DirectionType", c.type), ""); });
        Vec2 p{100, 100};
        rig.Press(p);
        // A 3 pixel step clears the threshold and sets the direction to (0, 1). The slow frames
        // after it are too short to replace it.
        if (c.fastFirst) rig.Move(p += Vec2(0, 3));
        for (int i = 0; i < 10; ++i)
            rig.Move(p += Vec2(0.1f, 0));
        // ON_INPUT sends only in frames that pass the threshold, so one move. CONTINUOUS repeats
        // the last valid direction in the ten slow frames too, 1 + 10 = 11, but sends nothing
        // until there has been one.
        EXPECT_EQ(rig.receiver->moves.size(), c.moves) << c.name;
        for (Vec2 m : rig.receiver->moves)
            EXPECT_EQ(m, Vec2(0, 1)) << c.name; // the fast frame's direction, normalised
        rig.Release(p);
        // Releasing forgets the direction, so a CONTINUOUS controller does not start the next drag
        // with the old one.
        EXPECT_FALSE(rig.controller->HasValidDirection()) << c.name;
        EXPECT_EQ(rig.controller->ActiveDirection(), Vec2(0.f)) << c.name;
    }
}

TEST(JoyStickControllerTest, DeadZoneRemapAndCap) {
    struct Case {
        const char* name;
        Vec2 offset;
        // Empty means that no move is sent at all. That differs from a move of (0, 0), which is
        // what the exact edge of the dead zone sends.
        std::optional<Vec2> sent;
    };
    // Dead zone 0.1, maximum 3, a linear curve from 0 to 1 (pixel context, so offsets are exact).
    for (const Case& c : {Case{"half way", {1.55f, 0}, Vec2(0.5f, 0)}, Case{"past the maximum", {5, 0}, Vec2(1, 0)},
                          Case{"inside the dead zone", {0.05f, 0}, std::nullopt},
                          Case{"at the dead zone's edge", {0, -0.1f}, Vec2(0, 0)},
                          Case{"up and left", {-1.5f, 2.f}, Vec2(-0.6f, 0.8f) * (2.4f / 2.9f)}}) {
        // With this curve the output equals the remapped length. The first case gives (1.55 - 0.1)
        // / 2.9 = 0.5; the last has length 2.5, so 2.4 / 2.9 = 0.828 along (-0.6, 0.8).
        Rig<JoyStickController> rig(
            [](JoyStickController& j) { j.SetSensitivityCurve(Engine::AnimationCurve::Linear(0, 0, 1, 1)); });
        EXPECT_EQ(rig.controller->DeadZone(), 0.1f);
        EXPECT_EQ(rig.controller->MaxCenterOffset(), 3.f);
        rig.Press({500, 500});
        rig.Move(Vec2(500, 500) + c.offset);
        // Has to stop the test on a wrong count, since moves[0] is read next. The press frame adds
        // no move because its offset of 0 lies inside the dead zone.
        ASSERT_EQ(rig.receiver->moves.size(), c.sent ? 1u : 0u) << c.name;
        if (c.sent) {
            EXPECT_NEAR(rig.receiver->moves[0].x, c.sent->x, 1e-4f) << c.name;
            EXPECT_NEAR(rig.receiver->moves[0].y, c.sent->y, 1e-4f) << c.name;
        }
        // The stored length is capped as well as the sent value: an offset of 5 reads as no more
        // than 3.
        EXPECT_LE(rig.controller->CurrentMagnitude(), 3.f) << c.name;
        EXPECT_EQ(rig.controller->Center(), Vec2(500, 500)) << c.name; // no re-centring unless asked
    }
}

TEST(JoyStickControllerTest, ReCentringPullsTheCentreAFifthOfTheWayInPixelsEachFrame) {
    Rig<JoyStickController> rig([](JoyStickController& j) {
        j.SetSensitivityCurve(Engine::AnimationCurve::Linear(0, 0, 1, 1));
        j.AutomaticCenterMove = true;
    });
    rig.Press({500, 500});
    EXPECT_EQ(rig.Take(), std::vector<std::string>{"stick start 500.000,500.000"}); // the press frame: no move
    rig.Move({505, 500});
    // The pointer is 5 pixels out, past the maximum of 3, so the centre follows by a fifth: 500 +
    // 5 / 5 = 501.
    EXPECT_EQ(rig.controller->Center(), Vec2(501, 500));
    rig.h.world->Step(); // held still, 4 pixels out: still past the maximum
    // Now 4 pixels out, so the centre moves 4 / 5 = 0.8 further. It follows in a frame without any
    // new pointer event.
    EXPECT_EQ(rig.controller->Center(), Vec2(501.8f, 500));
    rig.Move({502, 500}); // 0.2 out: inside the maximum, the centre stays
    EXPECT_EQ(rig.controller->Center(), Vec2(501.8f, 500));
    // Both frames past the maximum send a full 1. The last one is 0.2 out: (0.2 - 0.1) / 2.9 =
    // 0.0345, written as 0.034.
    EXPECT_EQ(rig.Take(),
              (std::vector<std::string>{"stick move 1.000,0.000", "stick move 1.000,0.000", "stick move 0.034,0.000"}));
    rig.Release({502, 500}); // the release frame still runs the held step first
    EXPECT_EQ(rig.Take(), (std::vector<std::string>{"stick move 0.034,0.000", "stick end 502.000,500.000"}));
    // The end call still carried the release point, and only then do centre and direction go back
    // to zero.
    EXPECT_EQ(rig.controller->Center(), Vec2(0.f));
    EXPECT_EQ(rig.controller->StickDirection(), Vec2(0.f));
}

TEST(JoyStickControllerTest, WithoutACurveTheStickSendsNoMovesAndSaysSoOnce) {
    Engine::LogCapture log;
    Rig<JoyStickController> rig;
    rig.Press({500, 500});
    rig.Move({510, 500});
    rig.Move({520, 500});
    // Offsets of 10 and 20 pixels are far beyond the dead zone, so only the missing curve can hold
    // the moves back.
    EXPECT_TRUE(rig.receiver->moves.empty());
    EXPECT_EQ(
        FrameworkTest::Messages(log, LogLevel::WARNING, "JoyStickController on 'Touch': no sensitivity curve").size(),
        1u);
}
