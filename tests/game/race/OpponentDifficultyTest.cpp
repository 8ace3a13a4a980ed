// The AI runners' adaptive difficulty: the profile restored at a level's start scales every AI runner, and each
// level's end adds the race (first place or not) to the last five and moves the profile from their win rate.

#include "game/race/OpponentDifficulty.h"

#include "game/race/Opponent.h"
#include "game/race/RacePositionCtrl.h"

#include "framework/managers/GlobalStateManager.h"
#include "framework/support/FrameworkFixture.h"

#include <gtest/gtest.h>

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;
using FrameworkTest::Headless;

namespace {

/// A level's pieces the actor works with: two AI runners (speeds 8 and 10), a ranking and the state manager; the
/// actor comes last, as in the level scenes. `stored` is written before the level loads (nothing when < −1).
struct Level {
    explicit Level(Headless& h, int stored = -2, const std::string& results = "") : h(h) {
        if (stored > -2) h.Settings().SetInt("IA_DIFFICULTY_Opponents", stored);
        if (!results.empty()) h.Settings().SetString("IA_RESULTS_Opponents", results);
        h.Load([&](Engine::World& w) {
            states = w.CreateObject("GlobalStateManager")->AddBehaviour<GlobalStateManager>();
            for (float speed : {8.f, 10.f}) {
                Opponent* o = w.CreateObject("AI")->AddBehaviour<Opponent>();
                o->Speed = speed;
                o->RotationSpeed = 2.f;
                o->PathRandomization = 2.f;
                runners.push_back(o);
            }
            ranking = w.CreateObject("Race")->AddBehaviour<RacePositionCtrl>();
            actor = w.CreateObject("AI Difficulty")->AddBehaviour<OpponentDifficulty>();
        });
        h.world->Step();
    }
    /// The level ends with the player's runner in `place`.
    void EndIn(int place) {
        ranking->PlayerPlacment = place;
        states->ChangeGameState(GameState::GAME);
        states->ChangeGameState(GameState::SUCCESS);
    }

    Headless& h;
    GlobalStateManager* states = nullptr;
    std::vector<Opponent*> runners;
    RacePositionCtrl* ranking = nullptr;
    OpponentDifficulty* actor = nullptr;
};

} // namespace

TEST(OpponentDifficultyTest, TheStoredProfileScalesEveryAIRunnerAtTheLevelsStart) {
    struct Case {
        const char* name;
        int stored;
        int expected;
        float speed;
    };
    for (const Case& c :
         {Case{"first run: Normal, the designers' values", -2, 2, 8.f}, Case{"the easiest", 0, 0, 8.f * 0.84f},
          Case{"the hardest", 4, 4, 8.f * 1.12f}, Case{"a stored index past the list: Normal again", 9, 2, 8.f}}) {
        Headless h;
        Level level(h, c.stored);
        EXPECT_EQ(level.actor->Difficulty(), c.expected) << c.name;
        EXPECT_EQ(h.Settings().GetInt("IA_DIFFICULTY_Opponents", -1), c.expected) << c.name;
        EXPECT_FLOAT_EQ(level.runners[0]->Speed, c.speed) << c.name;
        const OpponentProfile& p = level.actor->Profile();
        EXPECT_FLOAT_EQ(level.runners[1]->Speed, 10.f * p.speedFactor) << c.name;
        EXPECT_FLOAT_EQ(level.runners[1]->RotationSpeed, 2.f * p.rotationFactor) << c.name;
        EXPECT_FLOAT_EQ(level.runners[1]->PathRandomization, 2.f * p.randomizationFactor) << c.name;
    }
    // Harder profiles are faster, turn sharper and spread less.
    Headless h;
    Level level(h);
    const std::vector<OpponentProfile>& profiles = level.actor->Profiles();
    for (size_t i = 1; i < profiles.size(); ++i) {
        EXPECT_GT(profiles[i].speedFactor, profiles[i - 1].speedFactor);
        EXPECT_GT(profiles[i].rotationFactor, profiles[i - 1].rotationFactor);
        EXPECT_LT(profiles[i].randomizationFactor, profiles[i - 1].randomizationFactor);
    }
}

TEST(OpponentDifficultyTest, EachLevelsEndCountsTheRaceOnceOverTheLastFive) {
    struct Case {
        const char* name;
        int stored;
        std::string results;
        int place;
        std::string after;
        int expected;
    };
    for (const Case& c : {
             Case{"a first race won: up", 2, "", 1, "1", 3},
             Case{"a first race behind: down", 2, "", 4, "0", 1},
             Case{"three firsts of five: up", 2, "0101", 1, "01011", 3},
             Case{"two firsts of five: stays", 2, "0110", 3, "01100", 2},
             Case{"the oldest of five drops out", 2, "11000", 2, "10000", 1},
             Case{"a hand-edited record keeps its marks", 2, "1x1", 1, "111", 3},
         }) {
        Headless h;
        Level level(h, c.stored, c.results);
        level.EndIn(c.place);
        level.states->ChangeGameState(GameState::MAIN_MENU);
        level.states->ChangeGameState(GameState::SUCCESS); // the same level again is not counted twice
        EXPECT_EQ(level.actor->Results(), c.after) << c.name;
        EXPECT_EQ(h.Settings().GetInt("IA_DIFFICULTY_Opponents", -1), c.expected) << c.name;
    }
}
