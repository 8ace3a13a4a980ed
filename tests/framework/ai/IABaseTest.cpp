/*
 * Checks how an AI actor picks one of its difficulty profiles, stores the choice and moves it up
 * or down with the win rate. A Rig holds a headless world with one TestActor, whose profile list,
 * default name and win rate the tests change directly. Tests restore, set or update the
 * difficulty, then compare the current index, the index in the stored settings and the log
 * messages. A LogCapture is created just before the calls it is to observe, so that earlier
 * messages don't count.
 */
#include "framework/ai/IABase.h"

#include "framework/support/FrameworkFixture.h"

using BaseTemplate::AI::IABase;
using BaseTemplate::AI::IADifficultyStore;
using BaseTemplate::AI::IAProfileBase;
using Engine::LogLevel;
using FrameworkTest::Headless;
using FrameworkTest::Messages;

namespace {

// Has to stay an aggregate: the lists below fill the base's profile name from the inner braces,
// then the speed.
struct SpeedProfile : IAProfileBase {
    float speed = 1.f;
};

/// An actor with three profiles (Easy, Normal, Hard), thresholds 0.6 up and 0.4 down, and a win rate set by hand.
class TestActor : public IABase<SpeedProfile> {
    ENGINE_CLASS(TestActor, IABase<SpeedProfile>)
public:
    // The order is the difficulty: the position in this list, from 0 for the easiest, is the
    // number that gets stored.
    std::vector<SpeedProfile> profiles{{{"Easy"}, 0.8f}, {{"Normal"}, 1.f}, {{"Hard"}, 1.2f}};
    std::string defaultProfile = "Normal";
    // The overrides below read these plain members, so a test can change what the actor sees
    // between two calls.
    float winRate = 0.5f;

    std::string Identifier() const override { return "Runners"; }
    const std::vector<SpeedProfile>& Profiles() const override { return profiles; }
    std::string DefaultProfile() const override { return defaultProfile; }
    float RankUpWinRateThreshold() const override { return 0.6f; }
    float RankDownWinRateThreshold() const override { return 0.4f; }
    float WinRate() const override { return winRate; }
};

struct Rig {
    // Member initialisers run before this body, so the assignment is not undone by the nullptr
    // default declared further down.
    Rig() { actor = h.Add<TestActor>("AI"); }
    // Gives -1 when nothing is stored under the actor's identifier.
    int Stored() { return IADifficultyStore::GetSavedDifficulty(*h.world, "Runners"); }
    Headless h;
    TestActor* actor = nullptr;
};

} // namespace

TEST(IABaseTest, FirstRunWarnsChoosesTheDefaultAndStoresIt) {
    Rig rig;
    EXPECT_EQ(rig.Stored(), -1);
    Engine::LogCapture log;
    rig.actor->RestoreDifficultyFromSave();
    EXPECT_EQ(Messages(log, LogLevel::WARNING),
              std::vector<std::string>{
                  "No difficulty has been saved for the IA with id Runners. Maybe it's the first session of the game"});
    EXPECT_EQ(rig.actor->Difficulty(), 1);
    EXPECT_EQ(rig.actor->Profile().profileName, "Normal");
    // Restoring also writes the default back, so from here on the store holds an index.
    EXPECT_EQ(rig.Stored(), 1);
    EXPECT_EQ(rig.actor->SaveKey(), "IA_DIFFICULTY_Runners");
    EXPECT_EQ(Messages(log, LogLevel::INFO, "IA difficulty set to"),
              std::vector<std::string>{"IA difficulty set to 1 (profile: Normal)"});

    // The next run reads it back without a warning.
    rig.h.Settings().SetInt("IA_DIFFICULTY_Runners", 2);
    // A second capture is needed because the first one still holds the warning from the first run.
    Engine::LogCapture again;
    rig.actor->RestoreDifficultyFromSave();
    EXPECT_EQ(rig.actor->Profile().speed, 1.2f);
    EXPECT_TRUE(Messages(again, LogLevel::WARNING).empty());
}

// In each case the actor and the store both end with a usable index, so the bad value does not
// return on the next run. Valid indices are 0 to 2: 7 and -2 fall outside and "hard" is not a
// number, so the default profile's index is used. "normal" matches no profile because names are
// compared with their case, and then index 0 is taken.
TEST(IABaseTest, ABadStoredIndexOrAMissingDefaultFallsBackToAValidProfileAndStoresIt) {
    struct Case {
        const char* name;
        std::function<void(Engine::StoredSettings&)> stored;
        std::string defaultProfile;
        int expected;
        std::string warning;
    };
    for (const Case& c : {
             Case{"past the list", [](Engine::StoredSettings& s) { s.SetInt("IA_DIFFICULTY_Runners", 7); }, "Normal", 1,
                  "Stored difficulty 7 under IA_DIFFICULTY_Runners is not a valid difficulty for IA Runners (3 "
                  "profiles); using the default profile Normal"},
             Case{"negative", [](Engine::StoredSettings& s) { s.SetInt("IA_DIFFICULTY_Runners", -2); }, "Hard", 2,
                  "Stored difficulty -2 under IA_DIFFICULTY_Runners is not a valid difficulty for IA Runners (3 "
                  "profiles); using the default profile Hard"},
             Case{"a string", [](Engine::StoredSettings& s) { s.SetString("IA_DIFFICULTY_Runners", "hard"); }, "Easy",
                  0,
                  "Stored difficulty 'hard' under IA_DIFFICULTY_Runners is not a valid difficulty for IA Runners (3 "
                  "profiles); using the default profile Easy"},
             Case{"no default profile by that name", [](Engine::StoredSettings&) {}, "normal", 0,
                  "IA Runners: no profile is named 'normal' (the default profile); using Easy"},
         }) {
        Rig rig;
        c.stored(rig.h.Settings());
        // Has to be set before the restore, which looks this name up in the list.
        rig.actor->defaultProfile = c.defaultProfile;
        Engine::LogCapture log;
        rig.actor->RestoreDifficultyFromSave();
        EXPECT_EQ(rig.actor->Difficulty(), c.expected) << c.name;
        EXPECT_EQ(rig.actor->Profile().profileName, rig.actor->profiles[static_cast<size_t>(c.expected)].profileName)
            << c.name;
        EXPECT_EQ(rig.Stored(), c.expected) << c.name;
        const std::vector<std::string> warnings = Messages(log, LogLevel::WARNING);
        // Searched for among the warnings, not compared with the whole list, because the case that
        // stores nothing can bring the first-run warning as well.
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), c.warning), warnings.end()) << c.name;
    }
}

TEST(IABaseTest, SetDifficultyRefusesAnIndexOutsideTheListAndNamesAreExact) {
    Rig rig;
    // The second argument asks for saving. Starting at 2 without it means that a refused call
    // which still changed or stored something would show in the checks below.
    rig.actor->SetDifficulty(2, false);
    Engine::LogCapture log;
    EXPECT_FALSE(rig.actor->SetDifficulty(3, true));
    EXPECT_FALSE(rig.actor->SetDifficulty(-1, true));
    EXPECT_EQ(Messages(log, LogLevel::ERROR),
              (std::vector<std::string>{"Difficulty 3 is not a valid difficulty for IA Runners",
                                        "Difficulty -1 is not a valid difficulty for IA Runners"}));
    EXPECT_EQ(rig.actor->Difficulty(), 2);
    EXPECT_EQ(rig.Stored(), -1); // nothing was saved: the first call did not ask to

    EXPECT_FALSE(rig.actor->SetDifficultyFromProfileName("hard", true));
    EXPECT_EQ(Messages(log, LogLevel::ERROR).back(), "No profile name found with name hard");
    rig.actor->profiles.push_back({{"Easy"}, 9.f}); // a repeated name: the first wins
    EXPECT_TRUE(rig.actor->SetDifficultyFromProfileName("Easy", true));
    // The repeated Easy sits at index 3, so getting 0 shows that the first match is taken.
    EXPECT_EQ(rig.actor->Difficulty(), 0);
    EXPECT_EQ(IADifficultyStore::GetDefaultDifficultyFromProfile(rig.actor->profiles, "Easy"), 0);
    // This lookup reports an unknown name by returning -1 and logging the error, where
    // SetDifficultyFromProfileName returns false.
    EXPECT_EQ(IADifficultyStore::GetDefaultDifficultyFromProfile(rig.actor->profiles, "Nope"), -1);
    EXPECT_EQ(Messages(log, LogLevel::ERROR).back(), "No profile name found with name Nope");
}

// The rank-up threshold counts as reached when equal, the rank-down one does not: from index 1, a
// win rate of 0.6 moves to 2, 0.4 stays and 0.2 moves to 0. The result is held inside the list, so
// a win rate of 0 at index 0 stays there.
TEST(IABaseTest, UpdateRankThresholds) {
    struct Case {
        const char* name;
        int start;
        float winRate;
        int expected;
    };
    for (const Case& c : {Case{"equal to rank-up moves up", 1, 0.6f, 2}, Case{"above rank-up moves up", 0, 1.f, 1},
                          Case{"between stays", 1, 0.5f, 1}, Case{"equal to rank-down stays", 1, 0.4f, 1},
                          Case{"below rank-down moves down", 1, 0.2f, 0}, Case{"at the easiest stays", 0, 0.f, 0},
                          Case{"at the hardest stays", 2, 1.f, 2}}) {
        Rig rig;
        // Not saved, and done before the capture starts, so the stored value and the log line
        // checked below can come only from UpdateRank.
        rig.actor->SetDifficulty(c.start, false);
        rig.actor->winRate = c.winRate;
        Engine::LogCapture log;
        rig.actor->UpdateRank();
        EXPECT_EQ(rig.actor->Difficulty(), c.expected) << c.name;
        // A move, or a stay at an end of the list, is stored and logged; a stay between the thresholds is not.
        const bool between = c.winRate >= 0.4f && c.winRate < 0.6f;
        EXPECT_EQ(rig.Stored(), between ? -1 : c.expected) << c.name;
        EXPECT_EQ(Messages(log, LogLevel::INFO, "IA difficulty set to").size(), between ? 0u : 1u) << c.name;
    }
}
