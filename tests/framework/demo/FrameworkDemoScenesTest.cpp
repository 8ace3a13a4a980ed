// The framework's shipped demo scenes, loaded from content/ as the scene picker loads them and driven by the keys
// they take: the leveling demo's level under its own key, the pools growing or refusing, the camera switch.

#include "framework/demo/CameraDemo.h"
#include "framework/demo/PlayerControls.h"
#include "framework/managers/PoolingManager.h"
#include "framework/support/FrameworkFixture.h"

#include "engine/core/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/VirtualCamera.h"

using Engine::LogLevel;
using FrameworkTest::Headless;
using FrameworkTest::Messages;

namespace {

// Takes two frames: the key goes down in one and up in the next, so the world sees both edges of
// the press.
void Press(Headless& h, const char* key) {
    h.world->GetInput().InjectKeyDown(key);
    h.world->Step();
    h.world->GetInput().InjectKeyUp(key);
    h.world->Step();
}

TEST(FrameworkDemoScenes, LevelingDemoKeepsItsOwnLevelAndPlacesTheObstacleByLevel) {
    Headless h;
    // A level other than the demo's own. If the demo read or wrote this key, the placements or the
    // last check on it would show it.
    h.Settings().SetInt("LEVEL_ID", 7);
    Engine::LogCapture log;
    ASSERT_TRUE(h.world->GetModule<Engine::SceneLoader>().LoadScene("LevelingDemo"));
    h.world->RunFrames(2);
    Press(h, "R");
    h.world->RunFrames(2);
    Press(h, "I");
    h.world->RunFrames(2);
    Press(h, "O");
    h.world->RunFrames(2);
    std::vector<std::string> placed;
    // The prefix lets through other lines of the demo too, so only those that report a move are
    // kept. The levels behind them are 0, 0, 1 and 0.
    for (const std::string& line : Messages(log, LogLevel::INFO, "Leveling demo: level"))
        if (line.find("obstacle moved by") != std::string::npos) placed.push_back(line);
    ASSERT_EQ(placed.size(), 4u) << "first load, R again, I next level, O back to 0";
    EXPECT_EQ(placed[0], placed[1]) << "the same level puts the obstacle at the same offset";
    EXPECT_NE(placed[0], placed[2]);
    // rfind from position 0 tests for a prefix, and the comma keeps "level 1" from matching "level
    // 10".
    EXPECT_EQ(placed[2].rfind("Leveling demo: level 1,", 0), 0u) << placed[2];
    EXPECT_EQ(placed[3], placed[0]) << "O goes back to level 0";
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(h.Settings().GetInt("DEMO_LEVEL_ID", -1), 0);
    EXPECT_EQ(h.Settings().GetInt("LEVEL_ID", -1), 7) << "the game's level is never rewritten";
    EXPECT_TRUE(Messages(log, LogLevel::ERROR).empty());
}

TEST(FrameworkDemoScenes, PoolingDemoGrowsOneObstaclePoolAndRefusesTheOther) {
    Headless h;
    Engine::LogCapture log;
    ASSERT_TRUE(h.world->GetModule<Engine::SceneLoader>().LoadScene("PoolingDemo"));
    h.world->RunFrames(2);
    // Both keys in one frame, 51 times: faster than the 3 s recycling.
    for (int i = 0; i < 51; ++i) {
        h.world->GetInput().InjectKeyDown("O");
        h.world->GetInput().InjectKeyDown("R");
        // A pass costs one step, not the two of Press(), so 51 passes last 0.85 s at 60 frames a
        // second and no instance is back before the last request.
        h.world->Step();
        h.world->GetInput().InjectKeyUp("O");
        h.world->GetInput().InjectKeyUp("R");
    }
    auto* pools = h.world->FindFirst<BaseTemplate::Managers::PoolingManager>();
    ASSERT_NE(pools, nullptr);
    // Both pools run out at 50 active instances. Request 51 makes the extensible one grow by one
    // and is refused by the other, which gives one warning for each pool.
    EXPECT_EQ(pools->ActiveCount("OBSTACLE_POOL"), 51) << "the obstacle pool grew to 51";
    EXPECT_EQ(pools->ActiveCount("ROTATING_POOL"), 50);
    EXPECT_EQ(Messages(log, LogLevel::WARNING),
              (std::vector<std::string>{
                  "No free instance available in pool : OBSTACLE_POOL, but pool is extensible > capacity increased.",
                  "No free instance available in pool : ROTATING_POOL"}));
    // 3 s are 180 frames. The five extra leave room for the instances placed in the last pass.
    h.world->RunFrames(185);
    EXPECT_EQ(pools->ActiveCount("OBSTACLE_POOL"), 0) << "every obstacle is back 3 s after it was placed";
    EXPECT_EQ(pools->ActiveCount("ROTATING_POOL"), 0);
    // The reset lines match the instances handed out, 51 and 50, so an instance is reset once on
    // its way back.
    EXPECT_EQ(Messages(log, LogLevel::INFO, "Values reset for GAMEOBJECT obstacle done.").size(), 51u);
    EXPECT_EQ(Messages(log, LogLevel::INFO, "Values reset for ROTATING obstacle done.").size(), 50u);
}

TEST(FrameworkDemoScenes, CameraDemoSwitchesCamerasInTurnAndWarnsWithoutAny) {
    Headless h;
    Engine::LogCapture log;
    ASSERT_TRUE(h.world->GetModule<Engine::SceneLoader>().LoadScene("CameraDemo"));
    h.world->RunFrames(2);
    auto* demo = h.world->FindFirst<BaseTemplate::Demo::CameraDemo>();
    ASSERT_NE(demo, nullptr);
    // The demo starts at camera 0 of three, so the third press wraps from 2 to 0, and the fourth
    // shows that the round goes on.
    const std::vector<int> order = {1, 2, 0, 1};
    for (int expected : order) {
        Press(h, "S");
        EXPECT_EQ(demo->ActiveCamID(), expected);
    }
    const auto cams = h.world->FindAll<Engine::VirtualCamera>();
    int on = 0;
    for (const Engine::VirtualCamera* cam : cams)
        on += cam->Priority() == 1 ? 1 : 0;
    // Exactly one camera may have priority 1. A switch that raised the new camera without lowering
    // the old one would count more.
    EXPECT_EQ(on, 1);
    Press(h, "D");
    Press(h, "F");
    EXPECT_TRUE(Messages(log, LogLevel::ERROR).empty()) << "both shake profiles are there";

    // Opened late so that it holds only what the camera-less demo logs.
    Engine::LogCapture empty;
    auto* bare = h.Add<BaseTemplate::Demo::CameraDemo>("Bare");
    bare->SwitchCamera();
    EXPECT_EQ(Messages(empty, LogLevel::WARNING),
              (std::vector<std::string>{"CameraDemo on 'Bare' has no virtual cameras to switch between"}));
}

TEST(FrameworkDemoScenes, JoystickDemoRollsTheBallAlongTheDrag) {
    Headless h;
    ASSERT_TRUE(h.world->GetModule<Engine::SceneLoader>().LoadScene("JoystickDemo"));
    h.world->RunFrames(2);
    auto* player = h.world->FindFirst<BaseTemplate::Demo::PlayerControls>();
    ASSERT_NE(player, nullptr);
    // Taken before the drag, as the test measures the distance rolled and not the final place.
    const Engine::Vec3 start = player->Object().Position();
    Engine::Input& input = h.world->GetInput();
    input.InjectPointerDown({270.f, 480.f});
    h.world->Step();
    input.InjectPointerMove({370.f, 480.f}); // right, past the full stick
    h.world->RunFrames(60);
    input.InjectPointerUp({370.f, 480.f});
    h.world->Step();
    const Engine::Vec3 moved = player->Object().Position() - start;
    // The bound lies well below the expected 6 units, so a small change in the ball's motion does
    // not fail the test.
    EXPECT_GT(moved.x, 4.f) << "about 6 units in a second at a full stick";
    // The drag goes straight to the right, so almost nothing may show up in z.
    EXPECT_NEAR(moved.z, 0.f, 0.1f);
}

} // namespace
