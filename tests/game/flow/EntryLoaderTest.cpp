// The entry scene opens the scene of the stored level: the next-scene choice of a won level, from build index 0.

#include "game/flow/EntryLoader.h"

#include "game/flow/FlowWorld.h"

#include <fstream>

using FlowTest::FlowGame;
using FlowTest::FlowOptions;

namespace {

struct EntryCase {
    const char* name;
    /// -1: nothing stored
    int storedLevel;
    /// the stored banned list ("" for no Remote)
    std::string banned;
    int scene;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryLoaderOpens : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryLoaderOpens, TheSceneOfTheStoredLevel) {
    const EntryCase& c = GetParam();
    FlowGame g({.sceneCount = 6, .withRemote = !c.banned.empty()});
    if (c.storedLevel >= 0) g.Settings().SetInt("LEVEL_ID", c.storedLevel);
    if (!c.banned.empty()) {
        // Stored copies of an earlier fetch: the bans apply from the first frame.
        g.Settings().SetInt("fetched_once", 1);
        g.Settings().SetString("banned_lvl1", c.banned);
        g.Settings().SetString("banned_lvl2", "None");
    }
    g.Start();
    EXPECT_EQ(g.Loader().ActiveSceneBuildIndex(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryLoaderOpens,
                         ::testing::Values(EntryCase{"FreshInstallPlaysScene1", -1, "", 1},
                                           EntryCase{"StoredLevel3PlaysScene4", 3, "", 4},
                                           EntryCase{"PastTheLastLevelItLoopsWithoutTheFirst", 5, "", 2},
                                           EntryCase{"BannedScenesAreLeftOut", 2, "3", 4}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(EntryLoader, ARefusedLevelSceneEndsTheRunAsFailed) {
    FlowGame g({.sceneCount = 3});
    std::ofstream(g.content.Path() / "scenes" / "Level1.json") << R"({"objects": [{"name": "Course", "sizee": 1}]})";
    Engine::LogCapture log;
    g.Loader().LoadScene(0);
    for (int i = 0; i < 10 && !g.world->QuitRequested(); ++i)
        g.world->Step();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::ERROR, "Scene 'Level1.json': object 'Course': unknown key 'sizee'"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::ERROR, "the game stops"));
    EXPECT_TRUE(g.world->QuitRequested()) << "not left waiting on the entry scene";
    EXPECT_EQ(g.world->ExitStatus(), 1);
    EXPECT_EQ(g.Loader().ActiveSceneBuildIndex(), 0);
}

} // namespace
