// The pick-ups of the shipped courses and of the demo scene, loaded from content/ as the game loads them: every
// kind lies on every course, floors are tagged "Ground", the landing ground after a gap "Ground "; the demo scene
// is in the build list after the courses; and in a headless race the runners take the pick-ups and their
// power-ups end, each with its info line.

#include "game/powerups/Boost.h"
#include "game/powerups/HammerCtrl.h"
#include "game/powerups/Jetpack.h"
#include "game/powerups/RifleObj.h"
#include "game/powerups/Shield.h"
#include "game/powerups/Star.h"
#include "game/powerups/Trampoline.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "framework/support/FrameworkFixture.h"
#include "game/race/ShippedLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

/// every course, and the demo scene
std::vector<std::string> Scenes() {
    std::vector<std::string> scenes = ShippedContent::Levels();
    scenes.push_back("PowerUps");
    return scenes;
}

struct Shipped : FrameworkTest::Headless {
    explicit Shipped(const std::string& scene) {
        world->GetModule<Engine::SceneLoader>().LoadScene(scene);
        world->Step();
    }
    template <class T> int Count() { return static_cast<int>(world->FindAll<T>(true).size()); }
};

class ShippedPickUps : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedPickUps, EveryKindLiesOnTheCourseOverTaggedGround) {
    Engine::LogCapture log;
    Shipped s(GetParam());
    ASSERT_NE(s.world->ActiveScene(), nullptr);
    EXPECT_GE(s.Count<Boost>(), 1);
    EXPECT_GE(s.Count<Jetpack>(), 1);
    EXPECT_GE(s.Count<Trampoline>(), 1);
    EXPECT_GE(s.Count<Shield>(), 1);
    EXPECT_GE(s.Count<Star>(), 1);
    EXPECT_GE(s.Count<HammerCtrl>(), 1);
    int rifles = 0, bazookas = 0;
    for (const RifleObj* gun : s.world->FindAll<RifleObj>(true))
        (gun->Rifle.Name().find("Bazooka") != std::string::npos ? bazookas : rifles)++;
    EXPECT_GE(rifles, 1);
    EXPECT_GE(bazookas, 1);
    EXPECT_FALSE(s.world->FindAllWithTag("StarObj").empty());
    EXPECT_GT(s.world->FindAllWithTag("Ground").size(), 20u) << "the floors";
    EXPECT_FALSE(s.world->FindAllWithTag("Ground ").empty()) << "landing ground after the gap";
    EXPECT_FALSE(log.Contains(Engine::LogLevel::ERROR, ""));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::WARNING, "HammerCtrl"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedPickUps, ::testing::ValuesIn(Scenes()),
                         [](const ::testing::TestParamInfo<std::string>& tested) { return tested.param; });

TEST(ShippedPickUpsDemo, IsASampleOutsideTheLevelsAndItsRunnersTakeThePickUps) {
    Engine::LogCapture log;
    Shipped s("PowerUps");
    Engine::ContentLibrary& content = s.world->GetModule<Engine::ContentLibrary>();
    const auto& samples = content.Samples();
    EXPECT_NE(std::find(samples.begin(), samples.end(), "PowerUps"), samples.end()) << "the scene picker lists it";
    EXPECT_EQ(content.BuildIndexOf("PowerUps"), -1) << "the level loop never plays the demo";

    // One press starts the countdown; the runners race off 3 s later.
    const Engine::Vec2 centre{270.f, 480.f};
    s.world->GetInput().InjectPointerDown(centre);
    s.world->Step();
    s.world->GetInput().InjectPointerUp(centre);
    s.world->RunFor(35.f);
    std::set<std::string> taken, ended;
    for (const std::string& m : FrameworkTest::Messages(log, Engine::LogLevel::INFO, "Power-up: ")) {
        if (const size_t at = m.find(" took "); at != std::string::npos) taken.insert(m.substr(at + 6));
        if (m.find(" ended (") != std::string::npos) ended.insert(m);
    }
    // Which ones the AI runners' spread targets meet changes from race to race; the jetpacks on and beside the
    // racing line at the start are always met.
    std::string kinds;
    for (const std::string& kind : taken)
        kinds += " " + kind;
    EXPECT_TRUE(taken.count("Jetpack")) << "taken:" << kinds;
    EXPECT_GE(taken.size(), 4u) << "taken:" << kinds;
    EXPECT_GE(ended.size(), 3u);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::ERROR, ""));
}

} // namespace
