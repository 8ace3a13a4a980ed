// The developer's S and F keys end a level being played, through the ordinary end-of-level path.

#include "game/flow/DeveloperOutcomeKeys.h"

#include "framework/managers/GlobalStateManager.h"
#include "framework/ui/MainMenuView.h"
#include "game/flow/FlowWorld.h"

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;
using FlowTest::FlowGame;
using FlowTest::FlowOptions;

namespace {

// Runs one test body over four cases that vary the build kind, whether play has begun and the key
// pressed. Each case loads Level1, adds the key behaviour, optionally starts play through the main
// menu, then injects the key and compares the resulting state and stored level.
struct KeyCase {
    const char* name;
    bool development;
    bool playing;
    const char* key;
    GameState state;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class DeveloperOutcomeKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DeveloperOutcomeKey, EndsOnlyARunningLevelInDevelopmentBuilds) {
    const KeyCase& c = GetParam();
    FlowGame g({.development = c.development});
    ASSERT_TRUE(g.Loader().LoadScene("Level1"));
    g.world->Step();
    g.Add<DeveloperOutcomeKeys>("Keys");
    if (c.playing) BaseTemplate::UI::MainMenuView::Instance(*g.world)->OnPlayLevel();

    // Injected before the step, since that frame is the one expected to react to it.
    g.world->GetInput().InjectKeyDown(c.key);
    g.world->Step();
    EXPECT_EQ(GlobalStateManager::Instance(*g.world)->CurrentGameState(), c.state);
    // LEVEL_ID starts unset and reads as 0, so only the SWins case expects 1.
    EXPECT_EQ(g.Settings().GetInt("LEVEL_ID", 0), c.state == GameState::SUCCESS ? 1 : 0) << "a win moves the level on";
}

INSTANTIATE_TEST_SUITE_P(Cases, DeveloperOutcomeKey,
                         ::testing::Values(KeyCase{"SWins", true, true, "S", GameState::SUCCESS},
                                           KeyCase{"FLoses", true, true, "F", GameState::FAILURE},
                                           KeyCase{"NotFromTheMainMenu", true, false, "S", GameState::MAIN_MENU},
                                           KeyCase{"NotOutsideDevelopment", false, true, "F", GameState::GAME}),
                         [](const auto& tc) { return std::string(tc.param.name); });

} // namespace
