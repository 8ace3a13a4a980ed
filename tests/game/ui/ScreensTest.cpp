// The game's own screens in the shipped level UI (Level1 loaded from content/ as the game loads it): the staging
// timelines of the win and lose screens for the group combinations that matter, the single-precision counting
// steps, the continue gates and the timed continue that waits for them, the control panel's eight rows, the coin
// flight, the stamp, the emoji's wiggle, the haptic burst, and the menu and in-game views.

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/GlobalStateManager.h"
#include "framework/support/FrameworkFixture.h"
#include "game/ui/CoinsTranslateAnim.h"
#include "game/ui/CustomizableFailureView.h"
#include "game/ui/CustomizableGameView.h"
#include "game/ui/CustomizableMainMenuView.h"
#include "game/ui/CustomizableSuccesView.h"
#include "game/ui/GameStateControlPanel.h"
#include "game/ui/PuzzleSuccesView.h"
#include "game/ui/ResultScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using BaseTemplate::Managers::GameManager;
using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;
using Engine::HapticKind;

namespace {

// Drives the shipped result, menu, game and puzzle views in a headless world that is stepped by
// hand, and samples their opacity, text, scale and children. A fixture stores the level number,
// loads the scene, runs one frame and looks up the views; a test then sets timings and show flags
// before it changes the game state, because the staging starts with that change. Expected times
// are seconds after the change and are met to within a few frames. A reload destroys the views, so
// tests that expect one hold a Ref instead of the raw pointer.
constexpr float c_Frame = 1.f / 32.f; // exact in binary: 2 s, 4 s ... fall on frames

/// Level1 of the shipped content, headless, in a development build, at frames of 1/32 s.
struct Screens : FrameworkTest::Headless {
    // Static because it is handed to the base class before this object's members exist, and
    // because PuzzleScreens uses the same description. Pointer positions in the tests are pixels
    // of this 540 by 960 screen.
    static Engine::WorldDesc Desc() {
        Engine::WorldDesc d;
        d.fixedFrameTime = c_Frame;
        d.development = true;
        d.screenWidth = 540;
        d.screenHeight = 960;
        return d;
    }
    /// `level`: the stored level number when the scene loads.
    explicit Screens(int level = 0) : Headless(Desc()) {
        // Stored before the load, so that a view reading the number as early as its first frame
        // already gets it.
        Settings().SetInt("LEVEL_ID", level);
        world->GetModule<Engine::SceneLoader>().LoadScene("Level1");
        // The scene gets one frame before the lookups. Times measured by the tests therefore start
        // from Now() and not from zero.
        world->Step();
        win = world->FindFirst<CustomizableSuccesView>();
        lose = world->FindFirst<CustomizableFailureView>();
        gm = world->FindFirst<GameManager>();
        states = world->FindFirst<GlobalStateManager>();
        panel = world->FindFirst<GameStateControlPanel>();
    }

    // Splits the path at its first slash: "LevelUI/Success/Score Group" picks the root "LevelUI"
    // and asks it for "Success/Score Group". The path needs a part below the root. The first root
    // with the right name decides the result, and null comes back when no root matches.
    Engine::SceneObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        for (Engine::SceneObject* root : world->ActiveScene()->Roots())
            if (root->Name() == path.substr(0, slash)) return root->Find(path.substr(slash + 1));
        return nullptr;
    }
    double Now() const { return world->GetTime().time; }
    /// Runs frames for `seconds`, calling `each` with the seconds since the start after every frame.
    void Run(float seconds, const std::function<void(double)>& each = {}) {
        const double start = Now();
        // Whole frames are run until the time is reached, so a length between frames is rounded
        // up: 1.9 s becomes 61 frames, or 1.90625 s. The small tolerance keeps a rounding error in
        // the subtraction from adding a frame.
        while (Now() - start < double(seconds) - 1e-9) {
            world->Step();
            if (each) each(Now() - start);
        }
    }
    /// The views' own default timings on both result screens (the shipped scene is quicker).
    void DefaultTimings() {
        // With equal delays of 2 s, the start times in the case tables are plain sums. Call this
        // before the state change, as the staging begins there.
        for (float* f : {&win->_scoreGroupDelayBefore, &win->_messageGroupDelayBefore, &win->_RewardGroupDelayBefore,
                         &win->_continueGroupDelayBefore, &win->_RVGroupDelayBefore, &lose->_headerGroupDelayBefore,
                         &lose->_scoreGroupDelayBefore, &lose->_RewardGroupDelayBefore})
            *f = 2.f;
        // Besides the fade lengths this list holds _delayedRV_Delay, which is a wait: it puts the
        // delayed group half a second after the last staged step, at 8.5 s on the win screen and
        // 6.5 s on the lose screen.
        for (float* f :
             {&win->_scoreGroupApparitionDuration, &win->_messageGroupApparitionDuration,
              &win->_RewardGroupApparitionDuration, &win->_continueGroupApparitionDuration,
              &win->_RVGroupApparitionDuration, &win->_delayedRV_Delay, &lose->_headerGroupApparitionDuration,
              &lose->_scoreGroupApparitionDuration, &lose->_RewardGroupApparitionDuration,
              &lose->_continueGroupApparitionDuration, &lose->_RVGroupApparitionDuration, &lose->_delayedRV_Delay})
            *f = 0.5f;
    }
    /// Seconds after now at which each group first shows (opacity above 0), over `seconds` of play.
    std::map<std::string, double> FirstShown(const std::map<std::string, Engine::Ref<Engine::CanvasGroup>>& groups,
                                             float seconds) {
        // A group that stays transparent gets no entry, and ExpectStart reads a missing entry as
        // "did not show". An empty reference is skipped and so looks the same. The count check
        // keeps the first time from being overwritten in later frames.
        std::map<std::string, double> seen;
        Run(seconds, [&](double t) {
            for (const auto& [name, group] : groups)
                if (group && group->Alpha() > 0.f && !seen.count(name)) seen[name] = t;
        });
        return seen;
    }
    /// True once the scene has been asked to load again (the view that asked is gone after the frame).
    bool Reloaded(const Engine::Ref<Engine::Behaviour>& view) {
        // Runs a frame of its own, so asking costs 1/32 s of the timeline. The handle has to be
        // taken while the view is alive; it turns false once the view is destroyed.
        world->Step();
        return !view;
    }

    // Raw pointers into the loaded scene. They say nothing about whether the view still exists, so
    // after a reload they must not be used.
    CustomizableSuccesView* win = nullptr;
    CustomizableFailureView* lose = nullptr;
    GameManager* gm = nullptr;
    GlobalStateManager* states = nullptr;
    GameStateControlPanel* panel = nullptr;
};

/// A group starts its fade in the frame after its delay has passed.
void ExpectStart(const std::map<std::string, double>& seen, const std::string& group, double expected) {
    // A negative time asks for the group to be missing from the map; otherwise its first showing
    // must fall in a short window that opens at the expected time.
    auto it = seen.find(group);
    if (expected < 0) {
        EXPECT_EQ(it, seen.end()) << group << " showed at " << (it == seen.end() ? 0 : it->second);
        return;
    }
    // A failed assertion leaves just this helper, before the end iterator would be read. The
    // calling test goes on to its other groups.
    ASSERT_NE(it, seen.end()) << group << " never showed";
    EXPECT_GE(it->second, expected) << group;
    // The window is 2.5/32, about 0.078 s, wide. It does not grow with the number of steps before
    // the group, so a start at 8 s after four delays must still come by 8.078 s.
    EXPECT_LE(it->second, expected + 2.5 * c_Frame) << group;
}

// -- counting --------------------------------------------------------------------------------------------------

TEST(ResultScreenCounting, SinglePrecisionStepsGiveTheDisplayCounts) {
    // A row gives the count's length and target, then the number of displays, the first three and
    // the last one.
    struct Case {
        float maxDuration;
        int value;
        size_t displays;
        std::vector<int> firstThree;
        int last;
    };
    // The rows fit displays 0.05 s apart, with the value cut to a whole number: 300 over 0.9 s
    // rises by 16.67, which gives 0, 16, 33 and 283 at the eighteenth. Over 1.2 s the twenty-fifth
    // display stops at 99, just short of 100. The steps thus do not end on a target above zero,
    // and the screen has to show that afterwards.
    for (const Case& c : std::vector<Case>{{1.2f, 100, 25, {0, 4, 8}, 99},
                                           {1.0f, 100, 20, {0, 5, 10}, 95},
                                           {0.9f, 300, 18, {0, 16, 33}, 283},
                                           {1.2f, 0, 25, {0, 0, 0}, 0}}) {
        const std::vector<int> steps = ResultScreen::CountingSteps(c.maxDuration, c.value);
        // Ends the test on a wrong size, because the lines below read three entries and the last
        // one, which a shorter list might not have.
        ASSERT_EQ(steps.size(), c.displays) << c.maxDuration;
        EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 3), c.firstThree) << c.maxDuration;
        EXPECT_EQ(steps.back(), c.last) << c.maxDuration;
    }
}

// -- the win screen --------------------------------------------------------------------------------------------

struct WinCase {
    // Also the suffix of the generated test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // The flags stand in the argument order of ChangeShowVariables, message first, while the times
    // below stand in the order of appearance, score first. Mind this when adding a row.
    bool message, score, reward, rv;
    double scoreAt, messageAt, rewardAt, continueAt, rvAt, delayedRvAt; // -1: never
    /// the group the halo moves to; empty: it stays
    const char* halo;
    // Checked just for rows that show the message. Among those it is true for the one without
    // score and reward.
    bool victoryImage;
};

class WinTimeline : public ::testing::TestWithParam<WinCase> {};

// Sets the row's flags, starts the win and records 10 s, which reaches past the latest expected
// start at 8.5 s. Everything after that compares the recording and the final state of the groups
// with the row.
TEST_P(WinTimeline, GroupsStartWhenTheirDelaysAddUp) {
    const WinCase& c = GetParam();
    Screens s;
    s.DefaultTimings();
    s.win->ChangeShowVariables(c.message, c.score, c.reward, c.rv, ScoreType::Text);
    Engine::UiRect* halo = s.win->_haloObject.Get();
    // Read before the state change, because the row without an anchor expects the halo to be here
    // still at the end.
    const Engine::Vec2 haloBefore = halo->ScreenPosition();
    s.states->ChangeGameState(GameState::SUCCESS);

    const auto seen = s.FirstShown({{"score", s.win->_scoreGroup},
                                    {"message", s.win->_messageGroup},
                                    {"reward", s.win->_RewardGroup},
                                    {"continue", s.win->_continueButtonGroup},
                                    {"rv", s.win->_RVGroup},
                                    {"delayed rv", s.win->_delayedRVGroup}},
                                   10.f);
    ExpectStart(seen, "score", c.scoreAt);
    ExpectStart(seen, "message", c.messageAt);
    ExpectStart(seen, "reward", c.rewardAt);
    ExpectStart(seen, "continue", c.continueAt);
    ExpectStart(seen, "rv", c.rvAt);
    ExpectStart(seen, "delayed rv", c.delayedRvAt);

    // Hidden score and reward groups are switched off; a hidden message stays on at opacity 0.
    EXPECT_EQ(s.win->_scoreGroup->Object().ActiveSelf(), c.score);
    EXPECT_EQ(s.win->_RewardGroup->Object().ActiveSelf(), c.reward);
    EXPECT_EQ(s.win->_RVGroup->Object().ActiveSelf(), c.rv);
    EXPECT_TRUE(s.win->_messageGroup->Object().ActiveSelf());
    if (c.message) {
        EXPECT_EQ(s.win->_victoryImage->Enabled(), c.victoryImage);
    }
    // In the rows the halo goes to the score group whenever the score is shown, and to the message
    // group when the message stands without a score.
    const std::string anchor = c.halo;
    const Engine::Vec2 expected =
        anchor.empty() ? haloBefore : s.Find("LevelUI/Success/" + anchor)->Get<Engine::UiRect>()->ScreenPosition();
    EXPECT_NEAR(halo->ScreenPosition().x, expected.x, 0.5f);
    EXPECT_NEAR(halo->ScreenPosition().y, expected.y, 0.5f);
}

// A shown group adds its 2 s delay to the timeline and a hidden one adds nothing. With everything
// shown the starts are 2, 4, 6 and 8; with the message alone they are 2 and, for the continue
// button, 4. When the RV group is shown it takes the continue button's place at 8, and the
// continue button stays away.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinTimeline,
    ::testing::Values(WinCase{"Everything", true, true, true, false, 2, 4, 6, 8, -1, -1, "Score Group", false},
                      WinCase{"EverythingWithRV", true, true, true, true, 2, 4, 6, -1, 8, 8.5, "Score Group", false},
                      WinCase{"OnlyMessage", true, false, false, false, -1, 2, -1, 4, -1, -1, "Message Group", true},
                      WinCase{"ScoreAndReward", false, true, true, false, 2, -1, 4, 6, -1, -1, "Score Group", false},
                      WinCase{"Nothing", false, false, false, false, -1, -1, -1, 2, -1, -1, "", false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(WinScreen, CountsTheScoreUpEvenWhenItsGroupIsHiddenAndStampsAnEqualledBest) {
    Screens s;
    s.DefaultTimings();
    s.win->ChangeShowVariables(true, false, false, false, ScoreType::Text);
    s.states->ChangeGameState(GameState::SUCCESS); // ordinary play: score 0, best 0
    Engine::UiText* score = s.win->_scoreTexts.front().Get();
    // A mark that no count produces. The count here goes from 0 to 0, so without the mark a label
    // that was left alone would look like a finished count.
    score->SetText("-");
    s.Run(1.9f);
    EXPECT_EQ(score->Text(), "-") << "waits for _scoreGroupDelayBefore";
    // Reaches about 3.9 s, past the 2 s delay and a count of 1.2 s.
    s.Run(2.f);
    EXPECT_EQ(score->Text(), "0");
    EXPECT_EQ(s.win->_bestScoreText->Text(), "BEST SCORE: 0");
    EXPECT_TRUE(s.win->_bestScoreStamp->ActiveSelf()) << "0 = 0 is an equalled best";
}

// Collects the changing label values and compares them with the list from CountingSteps, then
// measures the stamp's largest and smallest scale once the count is over.
TEST(WinScreen, ScoreHundredCountsInTwentyFiveStepsAndTheStampBreathes) {
    Screens s;
    s.DefaultTimings();
    s.panel->WinScore(); // score 100, stored best was 0
    Engine::UiText* score = s.win->_scoreTexts.front().Get();
    Engine::SceneObject* stamp = s.win->_bestScoreStamp.Get();
    // Read before a frame has run, so this is the resting size that the pop and the breathing are
    // measured against.
    const float stampScale = stamp->LocalScale().x;
    std::vector<int> shown;
    float biggest = 0.f, smallest = 10.f;
    s.Run(8.f, [&](double t) {
        // std::stoi throws on text without a leading number, so the label has to hold digits from
        // the first frame on.
        const int v = std::stoi(score->Text());
        // Equal neighbours are merged, which loses nothing as the steps for 100 all differ. A
        // frame of 0.031 s is shorter than the 0.05 s or so between displays, so none of them is
        // missed.
        if (t > 1.9 && (shown.empty() || shown.back() != v)) shown.push_back(v);
        // Sampling starts after the 2 s delay and the 1.2 s count, which keeps earlier scales out
        // of the two extremes.
        if (t > 3.6) {
            biggest = std::max(biggest, stamp->LocalScale().x);
            smallest = std::min(smallest, stamp->LocalScale().x);
        }
    });
    std::vector<int> expected = ResultScreen::CountingSteps(1.2f, 100);
    // The steps end at 99, so the target itself is expected as one more display.
    expected.push_back(100);
    // The label held "0" before the count: the first display repeats it.
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(s.win->_bestScoreText->Text(), "BEST SCORE: 100");
    EXPECT_TRUE(stamp->ActiveSelf());
    EXPECT_NEAR(biggest, 1.3f * stampScale, 0.02f);
    EXPECT_NEAR(smallest, 0.95f * stampScale, 0.01f) << "breathes down to 0.95 of its size";
}

TEST(WinScreen, StarsLightByScoreAndTheRewardIsPaidIntoTheCurrencyWithCoins) {
    Screens s;
    s.DefaultTimings();
    // The payment is checked as a difference, so the test does not depend on what the currency
    // started at.
    const int before = s.gm->Currency();
    s.panel->WinStarReward(); // score 3, reward 300, stars
    EXPECT_FALSE(s.win->_scoreTextModule->ActiveSelf());
    EXPECT_TRUE(s.win->_scoreStarsModule->ActiveSelf());
    for (const auto& star : s.win->_stars)
        EXPECT_TRUE(star->ActiveSelf());
    CoinsTranslateAnim* coins = s.win->_coinsTranslateAnim.Get();
    size_t mostCoins = 0;
    // Coins exist for just a part of the run. The peak is therefore kept frame by frame, since the
    // number left at the end would not show that a flight took place.
    s.Run(9.f, [&](double) { mostCoins = std::max(mostCoins, coins->Object().Children().size()); });
    EXPECT_EQ(s.win->_rewardText->Text(), "300");
    EXPECT_EQ(mostCoins, 1u + 25u) << "the end target and 25 coins";
    EXPECT_EQ(coins->Object().Children().size(), 1u) << "every coin goes when its flight ends";
    EXPECT_EQ(s.gm->Currency(), before + 300);
}

TEST(WinScreen, OneSuccessHapticThenNineLightImpacts) {
    Screens s;
    s.states->ChangeGameState(GameState::SUCCESS);
    s.Run(1.f);
    EXPECT_EQ(s.services.haptics->Count(HapticKind::SUCCESS), 1);
    EXPECT_EQ(s.services.haptics->Count(HapticKind::LIGHT_IMPACT), 9);
    // The counter back at 0 and no pending call together show that the burst has ended, rather
    // than paused after nine.
    EXPECT_EQ(s.win->_hapticCount, 0);
    EXPECT_FALSE(s.win->IsPending("Haptic"));
}

TEST(WinScreen, LabelAndWordUseTheAdvancedLevel) {
    // The stored number counts from 0. The win raises 6 to 7 before the view reads it, so the
    // label says 7 and the word is picked with 7 as well.
    Screens s(6);
    // No frame follows: the texts have to be in place when ChangeGameState returns.
    s.states->ChangeGameState(GameState::SUCCESS);
    EXPECT_EQ(s.win->_levelCompletedLabel->Text(), "LEVEL 7 COMPLETED");
    EXPECT_EQ(s.win->_niceMessageImage->Picture(), s.win->_niceWords[7 % s.win->_niceWords.size()]);
}

// Uses three separate worlds, because a successful continue reloads the scene and destroys the
// view: an early press followed by a late one, a timer that runs out too early, and a screen
// without a message.
TEST(WinScreen, ContinueWaitsForTheMessageAndATimedContinueRunsWhenTheGateOpens) {
    {
        Screens s;
        s.DefaultTimings();
        s.states->ChangeGameState(GameState::SUCCESS);
        const Engine::Ref<Engine::Behaviour> view = s.win->Handle();
        s.Run(1.5f); // the message shows at 2 s (no score group)
        EXPECT_FALSE(s.win->_continueButtonGroup->Interactable()) << "message still transparent";
        // Calls the handler directly, past the button that takes no taps yet, so the refusal has
        // to come from the handler itself.
        s.win->OnContinueButton();
        EXPECT_FALSE(s.Reloaded(view));
        s.Run(6.f);
        EXPECT_TRUE(s.win->_continueButtonGroup->Interactable());
        s.win->OnContinueButton();
        EXPECT_TRUE(s.Reloaded(view));
    }
    {
        Screens s;
        s.DefaultTimings();
        s.win->SetField("_timed", true);
        s.win->SetField("_duration", 1.0); // before the message shows at 2 s
        s.states->ChangeGameState(GameState::SUCCESS);
        const Engine::Ref<Engine::Behaviour> view = s.win->Handle();
        double reloadedAt = -1;
        s.Run(6.f, [&](double t) {
            // The handle stays empty after the reload, so the second condition keeps the first
            // frame in which it was seen.
            if (!view && reloadedAt < 0) reloadedAt = t;
        });
        // The timer runs out at 1 s, but the message fades in from 2 to 2.5 s. A reload between
        // these bounds was released by the message's opacity and not by the timer.
        EXPECT_GT(reloadedAt, 2.0) << "not before the message";
        EXPECT_LT(reloadedAt, 2.5) << "as soon as the message is above 0.9";
    }
    {
        Screens s;
        s.win->ChangeShowVariables(false, false, false, false, ScoreType::Text);
        s.states->ChangeGameState(GameState::SUCCESS);
        const Engine::Ref<Engine::Behaviour> view = s.win->Handle();
        s.win->OnContinueButton();
        EXPECT_TRUE(s.Reloaded(view)) << "no message: honoured at once";
    }
}

TEST(WinScreen, TheSkipFinishesEveryListedFadeAtOnce) {
    Screens s;
    s.DefaultTimings();
    s.win->ChangeShowVariables(true, true, true, false, ScoreType::Text);
    s.states->ChangeGameState(GameState::SUCCESS);
    s.Run(1.f);
    // After 1 s none of the 2 s delays has passed, so the groups are still waiting. The skip must
    // bring them to full opacity without that wait.
    s.win->CompleteShowTweens();
    EXPECT_FALSE(s.win->_skipAnimationsCollider->ActiveSelf());
    for (const auto& g : {s.win->_scoreGroup, s.win->_messageGroup, s.win->_RewardGroup, s.win->_continueButtonGroup})
        EXPECT_FLOAT_EQ(g->Alpha(), 1.f) << g->Object().Name();
    // Now at 2 s, well before the reward's turn at 6 s. Had the skip also started the reward
    // count, the label would no longer read 0.
    s.Run(1.f);
    EXPECT_EQ(s.win->_rewardText->Text(), "0") << "the reward count keeps its own delay";
}

// -- the lose screen -------------------------------------------------------------------------------------------

struct LoseCase {
    const char* name;
    // Here the flags stand in the order of appearance as well, unlike those of WinCase.
    bool header, score, reward, rv;
    double headerAt, scoreAt, rewardAt, continueAt, rvAt, delayedRvAt;
};

class LoseTimeline : public ::testing::TestWithParam<LoseCase> {};

// Records 8 s, past the latest start at 6.5 s and past the end of a score count that starts at 4
// s. The continue button or the RV group is expected at 0, meaning in the first frames after the
// loss.
TEST_P(LoseTimeline, TheRetryComesAtOnceAndTheRestIsStaged) {
    const LoseCase& c = GetParam();
    Screens s;
    s.DefaultTimings();
    s.lose->ChangeShowVariables(c.header, c.score, c.reward, c.rv);
    // Set before the state change, so that the label can reach "100" if the score is counted.
    s.gm->SetScore(100);
    s.states->ChangeGameState(GameState::FAILURE);
    const auto seen = s.FirstShown({{"header", s.lose->_HeaderGroup},
                                    {"score", s.lose->_scoreGroup},
                                    {"reward", s.lose->_RewardGroup},
                                    {"continue", s.lose->_continueButtonGroup},
                                    {"rv", s.lose->_RVGroup},
                                    {"delayed rv", s.lose->_delayedRVGroup}},
                                   8.f);
    ExpectStart(seen, "header", c.headerAt);
    ExpectStart(seen, "score", c.scoreAt);
    ExpectStart(seen, "reward", c.rewardAt);
    ExpectStart(seen, "continue", c.continueAt);
    ExpectStart(seen, "rv", c.rvAt);
    ExpectStart(seen, "delayed rv", c.delayedRvAt);
    // Hidden score and reward groups stay active at opacity 0; a hidden score is not counted.
    EXPECT_TRUE(s.lose->_scoreGroup->Object().ActiveSelf());
    EXPECT_TRUE(s.lose->_RewardGroup->Object().ActiveSelf());
    // Compares two truths: the label must read "100" when the score is shown and must not when it
    // is hidden.
    EXPECT_EQ(s.lose->_scoreTexts.front()->Text() == "100", c.score);
}

// The header, score and reward delays add up as on the win screen, so hiding the header moves the
// score from 4 to 2. The retry does not wait for them, but gives way to the RV group when that is
// shown.
INSTANTIATE_TEST_SUITE_P(Cases, LoseTimeline,
                         ::testing::Values(LoseCase{"Everything", true, true, true, false, 2, 4, 6, 0, -1, -1},
                                           LoseCase{"EverythingWithRV", true, true, true, true, 2, 4, 6, -1, 0, 6.5},
                                           LoseCase{"HeaderHidden", false, true, false, false, -1, 2, -1, 0, -1, -1},
                                           LoseCase{"OnlyHeader", true, false, false, false, 2, -1, -1, 0, -1, -1}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(LoseScreen, LabelWordsAndTheSuccessHapticFollowTheLevelLost) {
    // A loss does not advance the number: the stored 4 is shown as level 5, and 4 also picks the
    // word and the emoji. On the win screen the raised number is used.
    Screens s(4);
    s.states->ChangeGameState(GameState::FAILURE);
    EXPECT_EQ(s.lose->_levelLabel->Text(), "LEVEL 5 FAILED");
    const size_t w = 4 % s.lose->_failWords.size();
    EXPECT_EQ(s.lose->_failMessageImage->Picture(), s.lose->_failWords[w]);
    EXPECT_EQ(s.lose->_emojiImage->Picture(), s.lose->_emojis[w]);
    // Compares the whole list of played haptics, so an extra one of another kind would fail too.
    EXPECT_EQ(s.services.haptics->played, std::vector<HapticKind>{HapticKind::SUCCESS});
    EXPECT_EQ(s.Settings().GetInt("LEVEL_ID", 0), 4) << "a loss keeps the level";
}

// Follows the stamp's scale from frame to frame and counts its low points, as a loop that stopped
// after one breath would still pass a check of the extremes alone.
TEST(LoseScreen, AnEqualledBestStampPopsThenBreathesOverAndOver) {
    Screens s;
    s.DefaultTimings();
    s.panel->FailScore(); // score 100, stored best was 0
    Engine::SceneObject* stamp = s.lose->_bestScoreStamp.Get();
    const float size = stamp->LocalScale().x;
    float biggest = 0.f;
    int breaths = 0;
    bool shrinking = false;
    float last = size;
    // Leaves almost 6 s after the pop, room for about four breaths of 1.4 s, so the lower bound of
    // three does not hang on the exact phase.
    s.Run(12.f, [&](double) {
        const float now = stamp->LocalScale().x;
        biggest = std::max(biggest, now);
        // A breath ends where the scale turns from shrinking to growing near 0.95 of the size.
        if (shrinking && now > last && last < 0.96f * size) ++breaths;
        // Frames with an unchanged scale keep the direction, so a low point held over several
        // frames is still counted, and counted once.
        if (now != last) shrinking = now < last;
        last = now;
    });
    EXPECT_EQ(s.lose->_scoreTexts.front()->Text(), "100");
    EXPECT_TRUE(stamp->ActiveSelf());
    EXPECT_NEAR(biggest, 1.3f * size, 0.02f) << "the pop";
    // Shown at about 5.3 s, the pop dips once and ends at 6.2 s; a breath every 1.4 s after it: one breath that
    // did not start the next would make two dips.
    EXPECT_GE(breaths, 3) << "each breath starts the next";
}

// Rebuilds the movement from sampled angles: a start is a step away from rest, a peak is a change
// of direction well away from zero. The order of the peaks and the gaps between starts are then
// checked.
TEST(LoseScreen, TheEmojiWigglesTenMinusTenSevenMinusSevenThenRestsForEver) {
    Screens s;
    s.DefaultTimings();
    s.states->ChangeGameState(GameState::FAILURE);
    Engine::SceneObject& emoji = s.lose->_emojiImage->Object();
    // The turning points of each wiggle and when each wiggle starts.
    std::vector<float> peaks;
    std::vector<double> starts;
    float last = 0.f, trend = 0.f;
    // Wiggles start near 2, 6 and 10 s. The run thus holds two full wiggles with their eight
    // peaks, and just the start of a third.
    s.Run(10.5f, [&](double t) {
        float z = emoji.LocalEuler().z;
        // Angles come in the range from 0 to 360, where a tilt of -10 reads as 350. Bringing them
        // around zero gives the peaks their sign.
        if (z > 180.f) z -= 360.f;
        if (std::abs(last) < 0.01f && std::abs(z) >= 0.01f) starts.push_back(t);
        const float step = z - last;
        // The 3 degree limit drops small reversals around the rest position, which are not peaks
        // of the wiggle.
        if (step * trend < 0.f && std::abs(last) > 3.f) peaks.push_back(last);
        // Frames without movement keep the last direction, so a peak that is held for a frame is
        // still noticed.
        if (step != 0.f) trend = step;
        last = z;
    });
    ASSERT_GE(peaks.size(), 8u);
    const float expected[] = {10.f, -10.f, 7.f, -7.f};
    // The pattern of four repeats for the second wiggle. The wide tolerance allows for a true peak
    // that falls between two frames.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(peaks[i], expected[i % 4], 1.5f) << i;
    ASSERT_GE(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 2.0, 0.07);
    EXPECT_NEAR(starts[1] - starts[0], 4.0, 0.1) << "a wiggle every _headerGroupDelayBefore + 2 s";
    EXPECT_NEAR(starts[2] - starts[1], 4.0, 0.1);
}

TEST(LoseScreen, RetryIsRefusedUntilTheHeaderShowsThenReloads) {
    Screens s;
    s.DefaultTimings();
    s.states->ChangeGameState(GameState::FAILURE);
    const Engine::Ref<Engine::Behaviour> view = s.lose->Handle();
    s.Run(1.f);
    EXPECT_FLOAT_EQ(s.lose->_continueButtonGroup->Alpha(), 1.f) << "the retry shows at once";
    EXPECT_FALSE(s.lose->_continueButtonGroup->Interactable()) << "but takes no tap before the header";
    s.lose->OnContinueButton();
    EXPECT_FALSE(s.Reloaded(view));
    // Brings the time to about 3 s, when the header that started at 2 s has finished its
    // half-second fade.
    s.Run(2.f);
    EXPECT_TRUE(s.lose->_continueButtonGroup->Interactable());
    s.lose->OnContinueButton();
    EXPECT_TRUE(s.Reloaded(view));
}

TEST(LoseScreen, ATimedRetryThatComesTooEarlyRunsWhenTheHeaderShows) {
    Screens s;
    s.DefaultTimings();
    s.lose->SetField("_timed", true);
    s.lose->SetField("_duration", 1.0); // the header shows at 2 s
    s.states->ChangeGameState(GameState::FAILURE);
    const Engine::Ref<Engine::Behaviour> view = s.lose->Handle();
    double reloadedAt = -1;
    s.Run(4.f, [&](double t) {
        // Keeps the first frame without the view; the handle stays empty from then on.
        if (!view && reloadedAt < 0) reloadedAt = t;
    });
    // The timer at 1 s comes too early, so a reload within the header's fade from 2 to 2.5 s shows
    // that the request was kept and run when the header became visible.
    EXPECT_GT(reloadedAt, 2.0);
    EXPECT_LT(reloadedAt, 2.5);
}

// Elsewhere the word is picked by level number modulo the list's size, which has no result for
// size 0. The exact count of one also means that the warning is not repeated over 3 s of frames.
TEST(LoseScreen, EmptyWordListsWarnAndShowNothing) {
    Screens s;
    s.lose->_failWords.clear();
    s.win->_niceWords.clear();
    Engine::LogCapture log;
    s.states->ChangeGameState(GameState::FAILURE);
    s.Run(3.f);
    EXPECT_EQ(FrameworkTest::Messages(log, Engine::LogLevel::WARNING, "Failure view: the fail-word list").size(), 1u);
}

// -- the control panel -----------------------------------------------------------------------------------------

struct PanelCase {
    // Passed to RunAction and also used as the generated test's name.
    const char* action;
    int score, reward;
    bool win;
    // Order: message on a win or header on a loss, then score, reward and RV.
    bool groups[4];
    // Compared for wins only, as the losing branch of the test does not look at it.
    ScoreType type;
};

class PanelRows : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelRows, EachRowSetsItsValuesAndEndsTheLevel) {
    const PanelCase& c = GetParam();
    Screens s(2);
    // Odd starting values, so that an action that leaves score or reward alone can be told from
    // one that sets it.
    s.gm->SetScore(7);
    s.gm->SetReward(9);
    Engine::LogCapture log;
    // RunAction returns false for an unknown name. The test stops then, as the checks below would
    // describe a level that did not end.
    ASSERT_TRUE(s.panel->RunAction(c.action));
    EXPECT_EQ(s.gm->Score(), c.score);
    EXPECT_EQ(s.gm->Reward(), c.reward);
    EXPECT_EQ(s.states->CurrentGameState(), c.win ? GameState::SUCCESS : GameState::FAILURE);
    EXPECT_EQ(s.Settings().GetInt("LEVEL_ID", 0), c.win ? 3 : 2) << "a win advances the level";
    if (c.win) {
        const bool shown[4] = {s.win->_showMessageGroup, s.win->_showScoreGroup, s.win->_showRewardGroup,
                               s.win->_showRVGroup};
        EXPECT_TRUE(std::equal(shown, shown + 4, c.groups));
        EXPECT_EQ(s.win->_scoreType, c.type);
    } else {
        const bool shown[4] = {s.lose->_showHeaderGroup, s.lose->_showScoreGroup, s.lose->_showRewardGroup,
                               s.lose->_showRVGroup};
        EXPECT_TRUE(std::equal(shown, shown + 4, c.groups));
    }
    EXPECT_EQ(FrameworkTest::Messages(log, Engine::LogLevel::INFO, std::string("Control panel: ") + c.action).size(),
              1u);
    const std::vector<std::string>& calls = s.services.log->lines;
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& line) {
        return line.find("Level_Passed") != std::string::npos;
    })) << "the real end-of-level path, failure included";
}

// A 7 in the score column or a 9 in the reward column is the value set beforehand and means that
// the action does not touch it. WinStarReward is the one row that switches to stars, and its score
// of 3 is the number of stars.
INSTANTIATE_TEST_SUITE_P(
    Rows, PanelRows,
    ::testing::Values(PanelCase{"WinEmpty", 7, 9, true, {true, false, false, false}, ScoreType::Text},
                      PanelCase{"WinScore", 100, 9, true, {true, true, false, false}, ScoreType::Text},
                      PanelCase{"WinStarReward", 3, 300, true, {true, true, true, false}, ScoreType::Stars},
                      PanelCase{"WinScoreRewardRV", 100, 300, true, {true, true, true, true}, ScoreType::Text},
                      PanelCase{"FailEmpty", 7, 9, false, {true, false, false, false}, ScoreType::Text},
                      PanelCase{"FailScore", 100, 9, false, {true, true, false, false}, ScoreType::Text},
                      PanelCase{"FailScoreReward", 100, 300, false, {true, true, true, false}, ScoreType::Text},
                      PanelCase{"FailScoreRewardRV", 100, 300, false, {true, true, true, true}, ScoreType::Text}),
    [](const auto& c) { return std::string(c.param.action); });

// The second action finds the game in SUCCESS already. Its values and flags are stored, but the
// view does not stage itself again, which the log shows by one continue message and no RV message.
TEST(ControlPanel, ASecondActionInTheSameStateChangesValuesButShowsNothingAgain) {
    Screens s;
    Engine::LogCapture log;
    s.panel->WinEmpty();
    s.Run(0.5f);
    s.panel->WinScoreRewardRV();
    EXPECT_EQ(s.gm->Score(), 100);
    EXPECT_EQ(s.gm->Reward(), 300);
    EXPECT_TRUE(s.win->_showRVGroup);
    EXPECT_EQ(FrameworkTest::Messages(log, Engine::LogLevel::INFO, "Success view: continue group").size(), 1u);
    EXPECT_TRUE(FrameworkTest::Messages(log, Engine::LogLevel::INFO, "Success view: RV group").empty());
    EXPECT_EQ(s.Settings().GetInt("LEVEL_ID", 0), 1) << "advanced once";
    EXPECT_FALSE(s.panel->RunAction("WinEverything"));
}

// -- the coin flight -------------------------------------------------------------------------------------------

TEST(CoinFlight, AtMostTwentyFiveCoinsSentOnePerFrameLastSpawnedFirst) {
    Screens s;
    CoinsTranslateAnim* coins = s.win->_coinsTranslateAnim.Get();
    // The end target remains a child throughout, so the subtraction does not go below zero.
    auto count = [&] { return coins->Object().Children().size() - 1; }; // less the end target
    // A large amount is cut to 25 coins, a small one gives a coin apiece, and zero or a negative
    // amount gives none.
    for (const auto& [amount, expected] : std::vector<std::pair<int, size_t>>{{300, 25}, {3, 3}, {0, 0}, {-5, 0}}) {
        coins->PlayAnim(amount);
        EXPECT_EQ(count(), expected) << amount;
        // The burst's frame sends the last one; then one more each frame.
        EXPECT_EQ(coins->spawnedCoins.size(), expected ? expected - 1 : 0) << amount;
        // Long enough for the largest flight: 25 sends at one per frame take about 0.8 s, and a
        // coin is in the air for 0.3 s.
        s.Run(2.f);
        EXPECT_EQ(count(), 0u) << amount;
    }

    coins->PlayAnim(5);
    // Child 0 is the end target, so child 1 is the first coin spawned. The second flight is
    // started while this one is under way.
    const Engine::Ref<Engine::SceneObject> firstOfFirst = coins->Object().Children()[1]->Handle();
    coins->PlayAnim(4);
    // Both flights have sent one coin in their starting call, which leaves 4 of 5 and 3 of 4
    // waiting in the shared list.
    EXPECT_EQ(coins->spawnedCoins.size(), 4u + 3u) << "each flight sends only its own coins";
    std::vector<size_t> waiting;
    for (int i = 0; i < 5; ++i) {
        s.world->Step();
        waiting.push_back(coins->spawnedCoins.size());
    }
    // Both flights send one coin a frame: 4 + 3 becomes 3 + 2, then 2 + 1, then 1 + 0. The second
    // flight is then out of coins, and the first sends its last one alone.
    EXPECT_EQ(waiting, (std::vector<size_t>{5, 3, 1, 0, 0}));
    // The first coin of a flight is sent last, 0.3 s long, and goes when it lands.
    s.Run(0.45f);
    EXPECT_FALSE(firstOfFirst);
}

TEST(CoinFlight, NoCoinTemplateWarnsAndFliesNothing) {
    Screens s;
    CoinsTranslateAnim* coins = s.win->_coinsTranslateAnim.Get();
    coins->_coinImage = {};
    Engine::LogCapture log;
    coins->PlayAnim(10);
    EXPECT_EQ(coins->Object().Children().size(), 1u);
    // Ten coins were asked for, yet one warning is expected for the flight as a whole.
    EXPECT_EQ(FrameworkTest::Messages(log, Engine::LogLevel::WARNING, "Coin flight").size(), 1u);
}

// -- menu and in-game views ------------------------------------------------------------------------------------

TEST(MenuAndGameViews, TheMenuGroupsArriveAfterTheirDelaysAndTheHandStaysUntilTheFirstDrag) {
    Screens s;
    auto* menu = s.world->FindFirst<CustomizableMainMenuView>();
    auto* game = s.world->FindFirst<CustomizableGameView>();
    EXPECT_EQ(s.Find("LevelUI/Menu/Level Pill/Level")->Get<Engine::UiText>()->Text(), "LEVEL 1");
    EXPECT_EQ(game->_levelLabel->Text(), "LEVEL 1");
    EXPECT_TRUE(menu->_storeComingSoonObject->ActiveSelf());
    EXPECT_FALSE(menu->_storeNotifObject->ActiveSelf());
    // One frame after the load the side buttons must still be mostly transparent. Otherwise the
    // full opacity at 2 s would not prove a fade.
    EXPECT_LT(menu->_sideButtonsGroup->Alpha(), 0.5f);
    s.Run(2.f);
    EXPECT_FLOAT_EQ(menu->_sideButtonsGroup->Alpha(), 1.f);
    EXPECT_FLOAT_EQ(menu->_incrementalButtonsGroup->Alpha(), 1.f);

    // PLAY, pressed where it is: the hand stays for the race.
    Engine::Input& input = s.world->GetInput();
    // Taken from the button's own bounds, so the press still lands when the layout moves the
    // button.
    const Engine::Vec2 play = s.Find("LevelUI/Menu/Play Button")->Get<Engine::UiRect>()->ScreenBounds().Center();
    input.InjectPointerDown(play);
    // A frame between press and release lets the input see them as two events.
    s.world->Step();
    input.InjectPointerUp(play);
    s.Run(1.f);
    // The hand is judged for the race, so the rest has no meaning unless PLAY has really started
    // the game.
    ASSERT_EQ(s.states->CurrentGameState(), GameState::GAME);
    Engine::SceneObject& hand = game->_onBoardingHandImage->Object();
    // Checked before the reference is dereferenced below.
    ASSERT_TRUE(game->_onBoardingHint.Get());
    Engine::SceneObject& hint = *game->_onBoardingHint;
    EXPECT_TRUE(hand.ActiveSelf()) << "the press on PLAY leaves the hand";
    EXPECT_TRUE(hint.ActiveInHierarchy()) << "and its words";
    // A drag in the race takes it away.
    input.InjectPointerDown({270.f, 300.f});
    s.world->Step();
    EXPECT_TRUE(hand.ActiveSelf()) << "a press alone is no drag";
    // The pointer is still down from the press above, so this move of 30 pixels is what makes it a
    // drag.
    input.InjectPointerMove({300.f, 300.f});
    s.world->Step();
    EXPECT_FALSE(hand.ActiveSelf());
    EXPECT_FALSE(hint.ActiveInHierarchy()) << "the words go with the hand, not stay over the race";
    input.InjectPointerUp({300.f, 300.f});
}

TEST(MenuAndGameViews, RetryReloadsTheLevelWithTheSameNumber) {
    Screens s;
    s.Settings().SetInt("LEVEL_ID", 0);
    auto* game = s.world->FindFirst<CustomizableGameView>();
    const Engine::Ref<Engine::Behaviour> view = game->Handle();
    s.world->Step(); // the button is bound at the view's first frame
    // Goes through the button, so its binding to the view is tested along with the reload.
    game->_retryButton->Click();
    EXPECT_TRUE(s.Reloaded(view));
    EXPECT_EQ(s.world->GetModule<Engine::SceneLoader>().ActiveSceneName(), "Level1");
    EXPECT_EQ(s.Settings().GetInt("LEVEL_ID", 0), 0);
}

} // namespace

// -- puzzle views ----------------------------------------------------------------------------------------------

namespace {

/// The puzzle scene of the shipped content, loaded by name (it is not a level of the build list).
struct PuzzleScreens : FrameworkTest::Headless {
    // Same order as in Screens: store the level, load, run a frame, look up.
    explicit PuzzleScreens(int level) : Headless(Screens::Desc()) {
        Settings().SetInt("LEVEL_ID", level);
        world->GetModule<Engine::SceneLoader>().LoadScene("Puzzle");
        world->Step();
        view = world->FindFirst<PuzzleSuccesView>();
        states = world->FindFirst<GlobalStateManager>();
    }
    PuzzleSuccesView* view = nullptr;
    GlobalStateManager* states = nullptr;
};

// The level advances before the view reads it. The stored 0, 1 and 3 become 1, 2 and 4, which
// modulo the three emojis give 1, 2 and 1; the rows show the first word for the odd number and the
// second for the even ones.
TEST(PuzzleViews, WordAndEmojiFollowTheAdvancedLevel) {
    struct Case {
        int storedLevel; // before the win
        const char* word;
        int emoji;
    };
    for (const Case& c : {Case{0, "NICE!", 1}, Case{1, "GROOVY", 2}, Case{3, "GROOVY", 1}}) {
        PuzzleScreens p(c.storedLevel);
        ASSERT_NE(p.view, nullptr);
        ASSERT_EQ(p.view->_emojis.size(), 3u);
        p.states->ChangeGameState(GameState::SUCCESS);
        EXPECT_EQ(p.view->_niceWordLabel->Text(), c.word) << c.storedLevel;
        EXPECT_EQ(p.view->_levelCompletedLabel->Text(), "LEVEL " + std::to_string(c.storedLevel + 1) + " COMPLETED");
        // Checks all three, so that a second emoji left on is noticed as well as a missing one.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(p.view->_emojis[size_t(k)]->Object().ActiveSelf(), k == c.emoji) << c.storedLevel << " " << k;
    }
}

TEST(PuzzleViews, ContinueWaitsForTheDelayedContent) {
    PuzzleScreens p(0);
    // Set before the state change that starts the delay.
    p.view->_delayBeforeUIs = 2.f;
    p.states->ChangeGameState(GameState::SUCCESS);
    const Engine::Ref<Engine::Behaviour> handle = p.view->Handle();
    for (int i = 0; i < 60; ++i) { // up to 1.9 s: every press is ignored
        p.world->Step();
        p.view->OnContinueButton();
    }
    // A reload asked for by the last press would take effect in this frame, so the handle is
    // checked after it.
    p.world->Step();
    EXPECT_TRUE(handle);
    // Waits for the opacity and not for a fixed time, so the press comes in the first frame that
    // meets the gate's limit.
    while (p.view->_delayedCanvas->Alpha() <= 0.9f)
        p.world->Step();
    p.view->OnContinueButton();
    p.world->Step();
    EXPECT_FALSE(handle) << "honoured once the content is above 0.9";
    EXPECT_EQ(p.services.haptics->Count(HapticKind::LIGHT_IMPACT), 9);
}

} // namespace
