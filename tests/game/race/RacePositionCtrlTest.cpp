// The ranking: places by path points with ties to the player, the text before and after the first step, the
// progress marker, and the one change to SUCCESS when the player's runner aims at the last path point.

#include "game/race/RacePositionCtrl.h"

#include "game/race/AIRunners.h"

#include "framework/managers/GlobalStateManager.h"

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;
using RaceTest::AddAI;
using RaceTest::RaceWorld;

namespace {

/// A race over five path points with the player's runner (standing, never started), AI runners that start at
/// the given path points, the game state, and the ranking with its text and progress bar.
struct Ranking {
    explicit Ranking(const std::vector<int>& aiStartPoints)
        : race({.pathPoints = {
                    {0.f, 0.f, 200.f}, {0.f, 0.f, 300.f}, {0.f, 0.f, 400.f}, {0.f, 0.f, 500.f}, {0.f, 0.f, 600.f}}}) {
        player = race.AddPlayer();
        for (size_t i = 0; i < aiStartPoints.size(); ++i)
            ais.push_back(AddAI(race, {.name = "AI " + std::to_string(i),
                                       .position = {3.f * float(i + 1), 0.f, 0.f},
                                       .startPathPointNumber = aiStartPoints[i]}));
        race.Load([&](Engine::World& w) {
            states = w.CreateObject("States")->AddBehaviour<GlobalStateManager>();
            states->OnGameStateChanged.AddListener([this](GameState s) { changes.push_back(s); });
            Engine::SceneObject* hud = w.CreateObject("HUD");
            text = w.CreateObject("Place", hud)->AddBehaviour<Engine::MeshText>();
            bar = w.CreateObject("Bar", hud);
            marker = w.CreateObject("Marker", bar);
            marker->SetLocalPosition({-1.f, 0.3f, 0.1f});
            ranking = w.CreateObject("Ranking")->AddBehaviour<RacePositionCtrl>();
            ranking->Player = player->Object().Handle();
            for (Opponent* ai : ais)
                ranking->Enemies.push_back(ai->Object().Handle());
            ranking->PositionText = text->Handle<Engine::MeshText>();
            ranking->ProgressionObj = marker->Handle();
            ranking->Path = race.path->Handle();
        });
    }
    std::vector<std::string> EnemyNames() const {
        std::vector<std::string> names;
        for (const auto& e : ranking->Enemies)
            names.push_back(e->Name());
        return names;
    }

    RaceWorld race;
    Player* player = nullptr;
    std::vector<Opponent*> ais;
    GlobalStateManager* states = nullptr;
    std::vector<GameState> changes;
    Engine::MeshText* text = nullptr;
    Engine::SceneObject* bar = nullptr;
    Engine::SceneObject* marker = nullptr;
    RacePositionCtrl* ranking = nullptr;
};

TEST(RacePosition, LastPlaceUntilTheFirstStepThenTiesGoToThePlayer) {
    Ranking r({2, 0, 1, 0, 1});
    r.race.Step();
    EXPECT_EQ(r.text->Text(), "6/6");
    r.race.RunFor(0.4f);
    EXPECT_EQ(r.text->Text(), "6/6") << "the first step comes 0.5 s after the first frame";
    r.race.RunFor(0.15f);
    EXPECT_EQ(r.text->Text(), "4/6") << "three AI runners start further along";
    // Stable: equal progress keeps the designer's order.
    EXPECT_EQ(r.EnemyNames(), (std::vector<std::string>{"AI 1", "AI 3", "AI 2", "AI 4", "AI 0"}));
    EXPECT_EQ(r.ranking->PlacementSpeedHelper, 2);

    r.player->PathPointNo = 1; // level with the two AI runners at point 1: they no longer count as ahead
    r.race.RunFor(0.5f);
    EXPECT_EQ(r.text->Text(), "2/6");
    r.player->PathPointNo = 3;
    r.race.RunFor(0.5f);
    EXPECT_EQ(r.text->Text(), "1/6");
}

TEST(RacePosition, AloneOnTheCourseIsFirstOfOne) {
    Ranking r({});
    r.race.Step();
    EXPECT_EQ(r.text->Text(), "1/1");
    r.race.RunFor(1.f);
    EXPECT_EQ(r.text->Text(), "1/1");
}

TEST(RacePosition, ALongerReadOutShrinksToTheWidthOfTheScenesText) {
    Ranking r(std::vector<int>(11, 0));
    r.text->SetText("6/6");
    r.text->SetSize(0.15f);
    r.race.Step();
    EXPECT_EQ(r.text->Text(), "12/12");
    EXPECT_FLOAT_EQ(r.text->Size(), 0.15f * 3.f / 5.f);
}

TEST(RacePosition, MarkerTravelsTwoLocalUnitsOverTheCourse) {
    Ranking r({0});
    r.race.Step();
    r.player->PathPointNo = 2; // of five points
    r.race.RunFor(0.55f);
    EXPECT_EQ(r.marker->LocalPosition(), Engine::Vec3(-1.f + 2.f * 2.f / 5.f, 0.3f, 0.1f));
}

TEST(RacePosition, AimingAtTheLastPointWinsOnceAndRemovesTheBar) {
    Ranking r({3, 0});
    r.states->ChangeGameState(GameState::GAME);
    r.race.Step();
    r.race.RunFor(0.55f);
    ASSERT_EQ(r.text->Text(), "2/3");
    Engine::Ref<Engine::SceneObject> bar = r.bar->Handle();

    r.player->PathPointNo = 4; // aims at the last of five points, and keeps doing so
    r.race.Step(10);
    EXPECT_EQ(r.states->CurrentGameState(), GameState::SUCCESS);
    EXPECT_EQ(r.changes, (std::vector<GameState>{GameState::GAME, GameState::SUCCESS}));
    EXPECT_EQ(r.race.services.haptics->Count(Engine::HapticKind::SUCCESS), 1);
    EXPECT_FALSE(bar) << "the progress bar goes with its marker";
    EXPECT_TRUE(r.ranking->Done);

    r.ais[1]->PathPointNo = 4;
    r.race.RunFor(1.f);
    EXPECT_EQ(r.text->Text(), "2/3") << "the text stays at the last place shown";
}

TEST(RacePosition, ALevelAlreadyLostIsNotWonWhenTheRunnerReachesTheEnd) {
    Ranking r({0});
    r.states->ChangeGameState(GameState::GAME);
    r.race.Step();
    r.states->ChangeGameState(GameState::FAILURE); // the developers' panel or keys
    r.player->PathPointNo = 4;
    r.race.Step(10);
    EXPECT_EQ(r.states->CurrentGameState(), GameState::FAILURE);
    EXPECT_EQ(r.changes, (std::vector<GameState>{GameState::GAME, GameState::FAILURE}));
    EXPECT_EQ(r.race.services.haptics->Count(Engine::HapticKind::SUCCESS), 0);
}

} // namespace
