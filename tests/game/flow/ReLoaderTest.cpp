// The developer's level row: where it is drawn, what each button stores, and that the entry scene it returns
// through opens the scene of the new level.

#include "game/flow/ReLoader.h"

#include "game/flow/FlowWorld.h"

#include <array>

using FlowTest::FlowGame;
using FlowTest::FlowOptions;

namespace {

int LevelLoads(const FlowGame& g) {
    // Every level scene built starts the analytics service once.
    return static_cast<int>(g.services.log->With("ProgressAnalytics.Initialize").size());
}

TEST(ReLoader, DrawsItsRowOverLevelScenesOfDevelopmentBuildsOnly) {
    {
        FlowGame g;
        g.Loader().LoadScene(0);
        g.world->Step();
        ASSERT_EQ(g.Scene(), "Entry");
        EXPECT_TRUE(g.Gui().CallsOf(Engine::OverlayCall::Kind::BUTTON).empty()) << "nothing in the entry scene";

        g.RunUntilLevel();
        ASSERT_EQ(g.Scene(), "Level1");
        const std::vector<Engine::OverlayCall> row = g.Gui().CallsOf(Engine::OverlayCall::Kind::BUTTON);
        const std::array<const char*, 5> labels{"PREV", "MENU", "RELOAD", "RESET", "NEXT"};
        ASSERT_EQ(row.size(), labels.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(row[i].label, labels[i]);
            // 540 / 5 = 108 wide, 96 high, 104 pixels above the bottom of a 960-pixel screen.
            EXPECT_EQ(row[i].rect, (Engine::OverlayRect{108.f * float(i), 856.f, 108.f, 96.f})) << labels[i];
            EXPECT_FLOAT_EQ(row[i].fontSize, 32.f);
        }
    }
    {
        FlowGame g({.development = false});
        g.Start();
        ASSERT_EQ(g.Scene(), "Level1");
        EXPECT_TRUE(g.Gui().CallsOf(Engine::OverlayCall::Kind::BUTTON).empty());
    }
}

struct RowCase {
    const char* button;
    int levelBefore;
    int levelAfter;
    const char* sceneAfter;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.button << " at level " << c.levelBefore; }

class ReLoaderButton : public ::testing::TestWithParam<RowCase> {};

TEST_P(ReLoaderButton, StoresTheLevelAndOpensItsScene) {
    const RowCase& c = GetParam();
    FlowGame g;
    g.Settings().SetInt("LEVEL_ID", c.levelBefore);
    g.Start();
    const int loads = LevelLoads(g);

    ASSERT_TRUE(g.Press(c.button));
    EXPECT_EQ(g.Settings().GetInt("LEVEL_ID", -1), c.levelAfter);
    g.RunUntilLevel();
    EXPECT_EQ(g.Scene(), c.sceneAfter);
    EXPECT_EQ(LevelLoads(g), loads + 1) << "the level scene is built anew";
    g.world->Step();
    EXPECT_EQ(g.Buttons(c.button).size(), 1u) << "the entry scene's second ReLoader removed itself";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReLoaderButton,
                         ::testing::Values(RowCase{"PREV", 2, 1, "Level2"},
                                           // Nothing below level 0: the entry scene opens the level-0 scene again.
                                           RowCase{"PREV", 0, 0, "Level1"}, RowCase{"MENU", 2, 2, "Level3"},
                                           RowCase{"RELOAD", 1, 1, "Level2"}, RowCase{"NEXT", 0, 1, "Level2"}),
                         [](const auto& tc) {
                             return std::string(tc.param.button) + "From" + std::to_string(tc.param.levelBefore);
                         });

TEST(ReLoader, ResetClearsEveryStoredValueAndRestartsAtLevelZero) {
    FlowGame g;
    g.Settings().SetInt("LEVEL_ID", 2);
    g.Settings().SetInt("Currency", 40);
    g.Settings().SetInt("Highscore", 7);
    g.Settings().SetInt("fetched_once", 1);
    g.Settings().SetString("banned_lvl1", "5");
    g.Settings().SetString("banned_lvl2", "None");
    g.Settings().SetFloat("last_cam_zoom", 0.5f);
    g.Start(); // the level scene stores "firstLaunch" too
    ASSERT_EQ(g.Scene(), "Level3");

    ASSERT_TRUE(g.Press("RESET"));
    const std::vector<Engine::StoredSettings::Entry> left = g.Settings().All();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].key, "LEVEL_ID");
    EXPECT_EQ(left[0].value, "0");

    g.RunUntilLevel();
    EXPECT_EQ(g.Scene(), "Level1");
    // As on a new installation, the first launch is reported again.
    EXPECT_EQ(g.services.log->With("PublisherSdk.DesignEvent GameLaunched").size(), 2u);
}

} // namespace
