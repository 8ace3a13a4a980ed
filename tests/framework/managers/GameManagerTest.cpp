/*
 * Opens whole levels written to a temporary folder and checks how the game manager ties together
 * game state, views, leveling, stored settings and outside services. A press on the menu's play
 * button or a direct state change goes through GlobalStateManager; the game manager then reports
 * to the services and stores progress, while the views fade in and out. Service calls land in one
 * shared list, so tests can compare their exact order. Stored values have to be written before
 * Open, because set-up reads them, and scene objects can be fetched only after it.
 */
#include "framework/managers/GameManager.h"
#include "framework/managers/UIManager.h"
#include "framework/ui/FailureView.h"
#include "framework/ui/GameView.h"
#include "framework/ui/MainMenuView.h"
#include "framework/ui/MainMenuViewMeshText.h"
#include "framework/ui/SuccessView.h"

#include "framework/support/LevelContent.h"

using namespace BaseTemplate::Managers;
using namespace BaseTemplate::UI;
using Engine::LogLevel;
using FrameworkTest::LevelOptions;
using FrameworkTest::LevelWorld;
using TestSupport::TempFolder;

namespace {

/// Presses the menu's play button as its set-up runs, before the level is set up.
class EagerGameManager : public GameManager {
    ENGINE_CLASS(EagerGameManager, GameManager)
public:
    // The base set-up has to run first. The press then arrives in the gap between global set-up
    // and level set-up, where it must have no effect.
    void GlobalSetUp() override {
        GameManager::GlobalSetUp();
        MainMenuView::Instance(GetWorld())->OnPlayLevel();
    }
};
// Registration lets a level file name this class, which is how LevelOptions::gameManagerClass puts
// it into the scene.
ENGINE_REGISTER(EagerGameManager)

struct Level {
    // Passing a data folder puts the settings on disk there, so that a second Level can pick them
    // up or a test can read the files.
    explicit Level(const LevelOptions& options = {}, const std::filesystem::path& data = {})
        : w(Write(options), data) {}

    // Runs inside the initialiser of w, so it may use only members declared before w.
    const std::filesystem::path& Write(const LevelOptions& options) {
        FrameworkTest::WriteLevelContent(content.Path(), options);
        return content.Path();
    }

    // These accessors look the instance up on each call, so they find the new objects after a
    // reload. They dereference the result, so the scene must be open and hold the object.
    GameManager& Gm() { return *GameManager::Instance(*w.world); }
    GlobalStateManager& State() { return *GlobalStateManager::Instance(*w.world); }
    MainMenuView& Menu() { return *MainMenuView::Instance(*w.world); }
    // `path` is relative to the Canvas object, and the object found there must carry a UiText.
    std::string Text(const std::string& path) {
        Engine::SceneObject* o = w.world->FindByName("Canvas")->Find(path);
        return o->Get<Engine::UiText>()->Text();
    }
    // Returned by reference so that a test can clear the calls made during set-up.
    std::vector<std::string>& Calls() { return w.services.log->lines; }

    // Declared before w on purpose: the folder must exist when w's initialiser writes into it, and
    // it is removed only after the world is gone.
    TempFolder content{"content"};
    LevelWorld w;
};

TEST(GameManager, SetUpRunsInOrderAndShowsTheMenuAtOnce) {
    // Created before the level opens, so that the messages of set-up are captured too.
    Engine::LogCapture log;
    Level level;
    ASSERT_TRUE(level.w.Open("Level1"));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0) << (log.Messages().empty() ? "" : log.Messages().front().text);
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING),
              (std::vector<std::string>{"NO instance found for the type \"Remote\""}))
        << "every collaborator but the Remote is in the scene";

    EXPECT_EQ(level.Calls(),
              (std::vector<std::string>{"ProgressAnalytics.Initialize", "PublisherSdk.DesignEvent GameLaunched 0",
                                        "EventAnalytics.SetLogging true", "EventAnalytics.Initialize key set"}));
    EXPECT_EQ(level.w.services.events->apiKeys, (std::vector<std::string>{"studio-key"}));
    // Set-up leaves this mark, and a later launch on the same settings does not send GameLaunched
    // again.
    EXPECT_EQ(level.w.Settings().GetInt("firstLaunch"), 1);
    EXPECT_TRUE(level.Gm().IsLevelSetup());

    // Leveling Init (no Remote in the scene) comes before the ready message; the menu's label follows it.
    std::vector<std::string> texts;
    for (const auto& m : log.Messages())
        texts.push_back(m.text);
    // A text that was not logged gives texts.size(). This is why "Level 0 Ready" is also checked
    // to lie below that size; otherwise its absence would pass as "later".
    const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("NO instance found for the type \"Remote\""), at("Level 0 Ready"));
    EXPECT_LT(at("Level 0 Ready"), static_cast<long>(texts.size()));
    EXPECT_EQ(level.w.world->TargetFrameRate(), 30);
    // Levels are stored from 0 but shown from 1, so level 0 reads "LEVEL : 1".
    EXPECT_EQ(level.Text("Menu/Level"), "LEVEL : 1");
    EXPECT_EQ(level.Text("Currency/Label"), "0");
    EXPECT_FALSE(level.w.world->FindByName("Canvas")->Find("Menu/TitleImage")->Get<Engine::UiImage>()->Enabled());

    EXPECT_TRUE(level.Menu().IsDisplayed());
    // No frame has been run yet, so full opacity means the menu appears without a fade.
    EXPECT_FLOAT_EQ(level.Menu().Opacity(), 1.f);
    EXPECT_FALSE(GameView::Instance(*level.w.world)->IsDisplayed());
    EXPECT_FLOAT_EQ(GameView::Instance(*level.w.world)->Opacity(), 0.f);
    EXPECT_EQ(level.State().CurrentGameState(), GameState::MAIN_MENU);
    EXPECT_TRUE(level.w.services.progress->progressions.empty());
}

TEST(GameManager, AWinReportsTheLevelWonThenStoresTheNextOneOnDisk) {
    TempFolder data("data");
    Level level({}, data.Path());
    ASSERT_TRUE(level.w.Open("Level1"));
    level.Calls().clear();
    Engine::LogCapture log;

    level.Menu().OnPlayLevel();
    EXPECT_FALSE(level.Menu().IsDisplayed()) << "the menu hides at once";
    // Long enough for the fade of the game view to finish.
    level.w.world->RunFor(0.3f);
    EXPECT_TRUE(GameView::Instance(*level.w.world)->IsDisplayed());
    level.State().ChangeGameState(GameState::SUCCESS);

    // Both groups name level 1, the shown number of level 0. The win must be reported before the
    // level advances, or the Complete events would carry 2.
    EXPECT_EQ(level.Calls(), (std::vector<std::string>{
                                 "ProgressAnalytics.ProgressionEvent Start world1 Level_1",
                                 "PublisherSdk.ProgressionEvent Start Level 1 0",
                                 "EventAnalytics.LogEvent Level_Start {\"Level_Number\":1}",
                                 "ProgressAnalytics.ProgressionEvent Complete world1 Level_1",
                                 "PublisherSdk.ProgressionEvent Complete Level 1 0",
                                 "EventAnalytics.LogEvent Level_Passed {\"Level_Number\":1}",
                             }));
    EXPECT_EQ(level.Gm().CurrentLevel(), 1) << "the success view already reads the next level";
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Level Started"));
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Level Ended : Success"));

    // Only the level number is on disk at once; the currency waits for the next flush.
    level.Gm().SetCurrency(25);
    {
        // A second StoredSettings on the same folder sees only what has reached the disk. The
        // default of -1 tells a missing key from a stored 0.
        auto disk = Engine::StoredSettings::Open(data.Path());
        EXPECT_EQ(disk->GetInt("LEVEL_ID", -1), 1);
        EXPECT_EQ(disk->GetInt("Currency", -1), 0) << "the 25 is not written yet";
    }

    // The game view fades out while the success view fades in.
    level.w.world->RunFor(0.3f);
    EXPECT_TRUE(SuccessView::Instance(*level.w.world)->IsDisplayed());
    EXPECT_FALSE(GameView::Instance(*level.w.world)->IsDisplayed());
}

TEST(GameManager, TheStoredLevelSurvivesARestart) {
    TempFolder data("data");
    {
        // The inner scope destroys the first world before the second one opens the same data
        // folder, as in a real restart.
        Level first({}, data.Path());
        ASSERT_TRUE(first.w.Open("Level1"));
        first.Menu().OnPlayLevel();
        first.State().ChangeGameState(GameState::SUCCESS);
    }
    Engine::LogCapture log;
    Level second({}, data.Path());
    ASSERT_TRUE(second.w.Open("Level1"));
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Level 1 Ready"));
    EXPECT_EQ(second.Text("Menu/Level"), "LEVEL : 2");
    EXPECT_TRUE(second.w.services.publisher->designEvents.empty()) << "GameLaunched is sent once per installation";
}

TEST(GameManager, ALossReportsFailAndKeepsTheLevel) {
    Level level;
    level.w.Settings().SetInt("LEVEL_ID", 4);
    ASSERT_TRUE(level.w.Open("Level1"));
    level.Menu().OnPlayLevel();
    // Cleared after the press, so the Start events stay out of the comparison.
    level.Calls().clear();
    Engine::LogCapture log;
    level.State().ChangeGameState(GameState::FAILURE);
    // The stored level 4 is reported as 5, and a loss leaves the stored number as it is.
    EXPECT_EQ(level.Calls(), (std::vector<std::string>{"ProgressAnalytics.ProgressionEvent Fail world1 Level_5",
                                                       "PublisherSdk.ProgressionEvent Fail Level 5 0",
                                                       "EventAnalytics.LogEvent Level_Passed {\"Level_Number\":5}"}));
    EXPECT_EQ(level.w.Settings().GetInt("LEVEL_ID"), 4);
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Level Ended : Failure"));
    level.w.world->RunFor(0.3f);
    EXPECT_TRUE(FailureView::Instance(*level.w.world)->IsDisplayed());

    // Quitting reports the level the player was on, again by its shown number.
    level.w.world->Quit();
    EXPECT_EQ(level.Calls().back(), "EventAnalytics.LogEvent App_Close_Level {\"Level_Number\":5}");
}

TEST(GameManager, StartStateGameStartsTheLevelBeforeItIsReady) {
    Engine::LogCapture log;
    LevelOptions options;
    // Starting in GAME makes the state manager announce a change during set-up, so the level
    // starts before the ready message is logged.
    options.startState = "GAME";
    Level level(options);
    ASSERT_TRUE(level.w.Open("Level1"));
    std::vector<std::string> infos = FrameworkTest::Messages(log, LogLevel::INFO);
    const auto started = std::find(infos.begin(), infos.end(), "Level Started");
    const auto ready = std::find(infos.begin(), infos.end(), "Level 0 Ready");
    ASSERT_NE(started, infos.end());
    EXPECT_LT(started, ready);
    EXPECT_EQ(level.w.services.progress->progressions.size(), 1u);
    // Open alone runs no fade to its end, so the view is still on its way in.
    EXPECT_TRUE(GameView::Instance(*level.w.world)->IsFading());
}

TEST(GameManager, PlayBeforeTheLevelIsSetUpDoesNothing) {
    LevelOptions options;
    options.gameManagerClass = "EagerGameManager";
    Level level(options);
    ASSERT_TRUE(level.w.Open("Level1"));
    EXPECT_EQ(level.State().CurrentGameState(), GameState::MAIN_MENU);
    EXPECT_TRUE(level.Menu().IsDisplayed());
    // The same press that was ignored during set-up works now, which shows that only the timing
    // was at fault.
    level.Menu().OnPlayLevel();
    EXPECT_EQ(level.State().CurrentGameState(), GameState::GAME);
}

TEST(GameManager, StoredCurrencyAndBestScoreOnlyGoUp) {
    Level level;
    level.w.Settings().SetInt("Currency", 6);
    ASSERT_TRUE(level.w.Open("Level1"));
    GameManager& gm = level.Gm();
    EXPECT_EQ(level.Text("Currency/Label"), "6");
    gm.SetCurrency(10);
    EXPECT_EQ(level.w.Settings().GetInt("Currency"), 10);
    // Stored currency keeps the highest value: after 10, a 4 changes the label but not the
    // settings.
    gm.SetCurrency(4);
    EXPECT_EQ(level.Text("Currency/Label"), "4");
    EXPECT_EQ(gm.Currency(), 10) << "a lower currency is shown but not stored";

    // The current score follows the last call, 3, while the stored best stays at the highest, 7.
    gm.SetScore(7);
    gm.SetScore(7);
    gm.SetScore(3);
    EXPECT_EQ(gm.Score(), 3);
    EXPECT_EQ(level.w.Settings().GetInt("Highscore"), 7);
    gm.SetReward(12);
    EXPECT_EQ(gm.Reward(), 12);
}

TEST(GameManager, AReloadBuildsANewLevelAndStartsAreCountedAcrossIt) {
    Level level;
    ASSERT_TRUE(level.w.Open("Level1"));
    // The count is static and outlives managers, scenes and tests, so it needs a known starting
    // value.
    GameManager::SetGameAdsCount(0);
    level.Menu().OnPlayLevel();
    // A handle turns false when its object is destroyed, whereas a raw pointer to the old manager
    // would dangle.
    Engine::Ref<GameManager> old = level.Gm().Handle<GameManager>();
    old->ReloadScene(false);
    level.w.world->Step();
    EXPECT_FALSE(old);
    ASSERT_NE(GameManager::Instance(*level.w.world), nullptr);
    EXPECT_TRUE(level.Menu().IsDisplayed());
    level.Menu().OnPlayLevel();
    // One start before the reload and one after it.
    EXPECT_EQ(GameManager::GameAdsCount(), 2);

    // The asynchronous form needs several frames before the new scene is in place; the other form
    // was done after one step.
    level.Gm().ReloadScene(true);
    level.w.world->RunFrames(3);
    EXPECT_EQ(level.State().CurrentGameState(), GameState::MAIN_MENU) << "a fresh state manager after the async load";
}

TEST(GameManager, WithoutALevelingManagerTheStoredLevelIsUsed) {
    LevelOptions options;
    // With no leveling manager, the game manager reads and advances LEVEL_ID itself, here from 2
    // to 3.
    options.withLeveling = false;
    options.menuClass = "MainMenuViewMeshText";
    Level level(options);
    level.w.Settings().SetInt("LEVEL_ID", 2);
    ASSERT_TRUE(level.w.Open("Level1"));
    EXPECT_EQ(level.Gm().CurrentLevel(), 2);
    auto* menu = dynamic_cast<MainMenuViewMeshText*>(
        level.w.world->FindByName("Canvas")->Find("Menu")->Get<MainMenuViewMeshText>());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(level.w.world->FindByName("Canvas")->Find("Menu/Level")->Get<Engine::MeshText>()->Text(), "LEVEL : 3");
    menu->OnPlayLevel();
    level.State().ChangeGameState(GameState::SUCCESS);
    EXPECT_EQ(level.w.Settings().GetInt("LEVEL_ID"), 3);
}

} // namespace
