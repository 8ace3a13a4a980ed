/*
 * Plays levels in a world loaded from generated content and checks which scene follows a win, when
 * a timed continue fires and how views change with the game state. Game writes the content, builds
 * the world on it and counts level loads through the analytics log. The next-scene tests call
 * GetNextScene directly with a level number, and a Remote, when added, supplies the banned scenes.
 * The timed tests move the clock to points just before and just after the continue is due.
 */
#include "framework/ui/SuccessView.h"
#include "framework/leveling/Remote.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/UIManager.h"
#include "framework/ui/FailureView.h"
#include "framework/ui/GameView.h"
#include "framework/ui/MainMenuView.h"

#include "framework/support/LevelContent.h"

#include <climits>

using namespace BaseTemplate::Managers;
using namespace BaseTemplate::UI;
using BaseTemplate::Leveling::Remote;
using Engine::LogLevel;
using FrameworkTest::LevelOptions;
using FrameworkTest::LevelWorld;
using TestSupport::TempFolder;

namespace {

struct Game {
    // Write is called while w is being built, so the content files are on disk before the world
    // opens them.
    explicit Game(const LevelOptions& options = {}) : w(Write(options)) {}
    const std::filesystem::path& Write(const LevelOptions& options) {
        FrameworkTest::WriteLevelContent(content.Path(), options);
        return content.Path();
    }
    /// A Remote kept across loads that bans `banned` ("" for none).
    void AddRemote(const std::string& banned) {
        // The settings are stored before the Remote is added, so it finds them in place. The
        // banned text is a list of scene numbers parted by commas, such as "2,3,4,5".
        w.Settings().SetInt("fetched_once", 1);
        w.Settings().SetString("banned_lvl1", banned);
        w.Settings().SetString("banned_lvl2", "None");
        w.Add<Remote>("Remote");
    }
    /// Plays the open level to a win.
    void Win() {
        // A level scene must be open by now, because both instances are looked up in the world.
        // The win is set on the state manager directly and not earned by play.
        MainMenuView::Instance(*w.world)->OnPlayLevel();
        GlobalStateManager::Instance(*w.world)->ChangeGameState(GameState::SUCCESS);
    }
    /// Level scenes built so far (each builds a game manager, which starts the analytics service).
    long Loads() const { return static_cast<long>(w.services.log->With("ProgressAnalytics.Initialize").size()); }

    // Has to stay above w. Members are built in the order of declaration, and the initialiser of w
    // already writes into this folder; on the way out the world goes first.
    TempFolder content{"content"};
    LevelWorld w;
};

// -- next-scene choice ---------------------------------------------------------------------------------------------

struct NextCase {
    // Levels count from 0 and level 0 is played in scene 1, as scene 0 is the entry scene.
    int level;
    int scene;
};

// Six scenes give levels 0 to 4 the scenes 1 to 5. After that play loops over scenes 2 to 5, since
// the argument 1 leaves scene 1 out: level 5 gives 2, level 6 gives 3, and level 9, four after 5,
// gives 2 again.
TEST(SuccessView, NextSceneFollowsTheWorkedExamples) {
    LevelOptions six;
    six.sceneCount = 6;
    {
        Game g(six);
        const NextCase cases[] = {{0, 1}, {4, 5}, {5, 2}, {6, 3}, {9, 2}};
        for (const NextCase& c : cases)
            EXPECT_EQ(SuccessView::GetNextScene(*g.w.world, c.level, 1, false), c.scene) << c.level;
    }
    {
        Game g(six);
        g.AddRemote("3");
        // Capture begins once the Remote is in place, so an empty log means that the lookups found
        // it.
        Engine::LogCapture log;
        // With scene 3 banned, levels 0 to 3 take scenes 1, 2, 4 and 5. From level 4 the loop runs
        // over 2, 4 and 5, so level 7, three later, is back at scene 2.
        const NextCase cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 5}, {4, 2}, {5, 4}, {6, 5}, {7, 2}};
        for (const NextCase& c : cases)
            EXPECT_EQ(SuccessView::GetNextScene(*g.w.world, c.level, 1, true), c.scene) << c.level;
        EXPECT_EQ(SuccessView::GetLevels(*g.w.world), (std::vector<int>{0, 1, 2, 4, 5}));
        EXPECT_EQ(SuccessView::GetLoopedLevels(*g.w.world, 1), (std::vector<int>{2, 4, 5}));
        EXPECT_TRUE(log.Messages().empty());
    }
}

// The Remote is looked up once per scene, so six scenes give six warnings. Having no Remote means
// having no bans, and the list stays complete.
TEST(SuccessView, WithoutARemoteEveryLookupWarns) {
    LevelOptions six;
    six.sceneCount = 6;
    Game g(six);
    Engine::LogCapture log;
    EXPECT_EQ(SuccessView::GetLevels(*g.w.world), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "NO instance found for the type \"Remote\"").size(), 6u);
}

struct EdgeCase {
    const char* name;
    int sceneCount;
    std::string banned;
    int level;
    int scene;
    // True asks for exactly one logged error, false for none.
    bool error;
};

class NextSceneEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(NextSceneEdges, AlwaysGivesAPlayableSceneOrSaysThereIsNone) {
    const EdgeCase& c = GetParam();
    LevelOptions options;
    options.sceneCount = c.sceneCount;
    Game g(options);
    g.AddRemote(c.banned);
    Engine::LogCapture log;
    EXPECT_EQ(SuccessView::GetNextScene(*g.w.world, c.level, 1, false), c.scene);
    EXPECT_EQ(log.Count(LogLevel::ERROR), c.error ? 1 : 0);
}

// For INT_MAX, 2147483647 less the 5 levels already played leaves 2147483642, whose remainder by 4
// is 2; that picks the third of the looped scenes 2, 3, 4, 5, which is 4. Code that added to such
// a level would overflow. A single scene leaves no level to play, hence -1 with an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextSceneEdges,
    ::testing::Values(
        // Levels exhausted and every scene above the skipped one banned: all level scenes loop, bans or not.
        EdgeCase{"NothingLeftToLoop", 6, "2,3,4,5", 5, 5, true}, EdgeCase{"OnlyTheEntryScene", 1, "", 3, -1, true},
        EdgeCase{"HighestLevel", 6, "", INT_MAX, 4, false},
        EdgeCase{"NegativeStoredLevelPlaysTheFirst", 6, "", -7, 1, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

// -- continue actions ----------------------------------------------------------------------------------------------

TEST(SuccessView, ContinueLoadsTheNextLevelsScene) {
    LevelOptions options;
    // With this off, the press moves on to another scene instead of loading Level1 again. The Step
    // after the press lets the load happen before the active scene is read.
    options.reloadSameScene = false;
    Game g(options);
    ASSERT_TRUE(g.w.Open("Level1"));
    g.Win();
    SuccessView::Instance(*g.w.world)->OnContinueButton();
    g.w.world->Step();
    EXPECT_EQ(g.w.Loader().ActiveSceneName(), "Level2") << "level 1 is played in scene 2";
}

TEST(SuccessView, TimedContinueComesOnceAfterItsDuration) {
    LevelOptions options;
    options.successTimed = true;
    {
        Game g(options);
        ASSERT_TRUE(g.w.Open("Level1"));
        g.Win();
        // 4.9 s stops just short of the five seconds, and 0.2 s more passes them. The scene opened
        // at the start already counts as one load, so 2 means a single continue.
        g.w.world->RunFor(4.9f);
        EXPECT_EQ(g.Loads(), 1);
        g.w.world->RunFor(0.2f);
        EXPECT_EQ(g.Loads(), 2) << "reloaded 5 s after the view was asked to show";
    }
    {
        Game g(options);
        ASSERT_TRUE(g.w.Open("Level1"));
        g.Win();
        g.w.world->RunFor(2.f);
        SuccessView::Instance(*g.w.world)->OnContinueButton();
        // The run ends 10 s after the win, well past the 5 s at which the timed continue was due.
        // A count of 3 would mean that it had fired as well.
        g.w.world->RunFor(8.f);
        EXPECT_EQ(g.Loads(), 2) << "the press continued once; the timed continue went with it";
    }
}

// The second Show at 3 s moves the due time from 5 s to 8 s. Hence there is no reload at 6 s, and
// there is one by 8.1 s.
TEST(FailureView, ShowingAgainReschedulesTheTimedContinue) {
    LevelOptions options;
    options.failureTimed = true;
    Game g(options);
    ASSERT_TRUE(g.w.Open("Level1"));
    FailureView* failure = FailureView::Instance(*g.w.world);
    failure->Show(false);
    g.w.world->RunFor(3.f);
    failure->Show(false);
    g.w.world->RunFor(3.f);
    EXPECT_EQ(g.Loads(), 1) << "the first schedule was cancelled";
    g.w.world->RunFor(2.1f);
    EXPECT_EQ(g.Loads(), 2);
    EXPECT_EQ(g.w.Loader().ActiveSceneName(), "Level1");
}

// -- the UI manager ------------------------------------------------------------------------------------------------

TEST(UIManager, ChangingToTheShownViewFadesItOutAndInAgain) {
    Game g;
    ASSERT_TRUE(g.w.Open("Level1"));
    MainMenuView* menu = MainMenuView::Instance(*g.w.world);
    // One call both hides and shows the same view. The fade-in cuts the running fade-out short at
    // 0, so right afterwards the menu is fully transparent and yet fading.
    UIManager::Instance(*g.w.world)->ChangeView(GameState::MAIN_MENU, false, false);
    EXPECT_FLOAT_EQ(menu->Opacity(), 0.f) << "the fade-out it started is snapped to its end";
    EXPECT_TRUE(menu->IsFading());
    g.w.world->RunFor(0.25f);
    EXPECT_TRUE(menu->IsDisplayed());

    Engine::LogCapture log;
    // The cast makes a state for which no view is found. The old view must still be hidden, so the
    // warning may not end the change early.
    UIManager::Instance(*g.w.world)->ChangeView(static_cast<GameState>(7), true, true);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "View not found"));
    EXPECT_FALSE(menu->IsDisplayed());
    EXPECT_FALSE(GameView::Instance(*g.w.world)->IsDisplayed());
}

// SetCurrency has to run with no panel to update, and the win has to warn about the missing view
// but still hide the game view.
TEST(UIManager, MissingRolesAndCurrencyPanelAreSkipped) {
    LevelOptions options;
    options.withSuccessView = false;
    options.withCurrency = false;
    Game g(options);
    ASSERT_TRUE(g.w.Open("Level1"));
    GameManager::Instance(*g.w.world)->SetCurrency(3);
    Engine::LogCapture log;
    g.Win();
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "The scene has no success view to show"));
    g.w.world->RunFor(0.3f);
    EXPECT_FALSE(GameView::Instance(*g.w.world)->IsDisplayed());
}

} // namespace
