/*
 * Checks when the game state manager tells its listeners about a state. Init announces the start
 * state only if it is not the main menu, and ChangeGameState announces a state only if it differs
 * from the current one. Listeners run during the call itself, so they have to be added before it.
 */
#include "framework/managers/GlobalStateManager.h"

#include "framework/support/FrameworkFixture.h"

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;
using FrameworkTest::Headless;

namespace {

// `raisedByInit` lists what listeners should receive from Init; it is empty for the main menu, the
// state a manager already begins in.
struct StateCase {
    const char* name;
    GameState startState;
    std::vector<GameState> raisedByInit;
};

class GlobalStateInit : public ::testing::TestWithParam<StateCase> {};

TEST_P(GlobalStateInit, RaisesOnlyAChangeFromMainMenu) {
    const StateCase& c = GetParam();
    Headless h;
    // StartState is set while the object is being added, because Init reads it.
    auto* gsm = h.Add<GlobalStateManager>("State", [&](GlobalStateManager& g) { g.StartState = c.startState; });
    std::vector<GameState> raised;
    gsm->OnGameStateChanged.AddListener([&](GameState s) { raised.push_back(s); });
    gsm->Init();
    EXPECT_EQ(raised, c.raisedByInit);
    EXPECT_EQ(gsm->CurrentGameState(), c.startState);
}

INSTANTIATE_TEST_SUITE_P(Cases, GlobalStateInit,
                         ::testing::Values(StateCase{"MainMenu", GameState::MAIN_MENU, {}},
                                           StateCase{"Game", GameState::GAME, {GameState::GAME}},
                                           StateCase{"Success", GameState::SUCCESS, {GameState::SUCCESS}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(GlobalStateManager, ChangesAnnounceTheNewStateOnceSetAndIgnoreTheCurrentOne) {
    Headless h;
    auto* gsm = h.Add<GlobalStateManager>("State");
    std::vector<std::pair<GameState, GameState>> seen; // (argument, state read by the subscriber)
    // Reading the state inside the listener proves that the new value is in place before anyone is
    // told.
    gsm->OnGameStateChanged.AddListener([&](GameState s) { seen.emplace_back(s, gsm->CurrentGameState()); });
    // Of the five calls, this one and the second GAME name the current state, so three
    // announcements remain.
    gsm->ChangeGameState(GameState::MAIN_MENU);
    gsm->ChangeGameState(GameState::GAME);
    gsm->ChangeGameState(GameState::GAME);
    gsm->ChangeGameState(GameState::FAILURE);
    gsm->ChangeGameState(GameState::SUCCESS); // no transition is refused, only a change to itself
    EXPECT_EQ(seen, (std::vector<std::pair<GameState, GameState>>{{GameState::GAME, GameState::GAME},
                                                                  {GameState::FAILURE, GameState::FAILURE},
                                                                  {GameState::SUCCESS, GameState::SUCCESS}}));
}

TEST(GlobalStateManager, StartStateIsADesignerField) {
    Headless h;
    auto* gsm = h.Add<GlobalStateManager>("State");
    // The field takes the enum value by its name, as a scene file would give it.
    EXPECT_EQ(gsm->SetField("StartState", "GAME"), "");
    EXPECT_EQ(gsm->StartState, GameState::GAME);
    EXPECT_NE(Engine::TypeRegistry::Find("GlobalStateManager"), nullptr);
}

} // namespace
