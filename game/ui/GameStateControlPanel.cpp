/*
 * Brings up a chosen result screen on demand, with preset score, reward and groups, without
 * playing a level to its end. Each action is a row of one table, reached either through its own
 * method, which scene events can call by name, or through RunAction with the action's name. Both
 * ways end in Run, which writes the score and reward to the game manager, sets the view's groups,
 * and changes the global state last. The views are looked up in the active scene by Init.
 */
#include "game/ui/GameStateControlPanel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/behaviours/SceneExtensions.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/GlobalStateManager.h"

ENGINE_REGISTER(GameStateControlPanel)

using BaseTemplate::Managers::GameManager;
using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

const std::vector<GameStateControlPanel::Row>& GameStateControlPanel::Rows() {
    // The order of the rows is fixed: the WinEmpty to FailScoreRewardRV methods pick them by index
    // 0 to 7, so a row inserted in the middle would shift the actions after it. The four flags are
    // message, score, reward and RV, in the order ChangeShowVariables takes them. The star row
    // uses a score of 3, which lights all three stars.
    static const std::vector<Row> c_Rows{
        {"WinEmpty", std::nullopt, std::nullopt, true, {true, false, false, false}, ScoreType::Text},
        {"WinScore", 100, std::nullopt, true, {true, true, false, false}, ScoreType::Text},
        {"WinStarReward", 3, 300, true, {true, true, true, false}, ScoreType::Stars},
        {"WinScoreRewardRV", 100, 300, true, {true, true, true, true}, ScoreType::Text},
        {"FailEmpty", std::nullopt, std::nullopt, false, {true, false, false, false}, ScoreType::Text},
        {"FailScore", 100, std::nullopt, false, {true, true, false, false}, ScoreType::Text},
        {"FailScoreReward", 100, 300, false, {true, true, true, false}, ScoreType::Text},
        {"FailScoreRewardRV", 100, 300, false, {true, true, true, true}, ScoreType::Text},
    };
    return c_Rows;
}

void GameStateControlPanel::Reflect(Engine::ClassBuilder<GameStateControlPanel>& r) {
    using P = GameStateControlPanel;
    r.Field("_rows", &P::_rows);
    r.Method("WinEmpty", &P::WinEmpty);
    r.Method("WinScore", &P::WinScore);
    r.Method("WinStarReward", &P::WinStarReward);
    r.Method("WinScoreRewardRV", &P::WinScoreRewardRV);
    r.Method("FailEmpty", &P::FailEmpty);
    r.Method("FailScore", &P::FailScore);
    r.Method("FailScoreReward", &P::FailScoreReward);
    r.Method("FailScoreRewardRV", &P::FailScoreRewardRV);
    r.Method("TogglePanel", &P::TogglePanel);
}

namespace {
template <class T> Engine::Ref<T> FindView(Engine::World& world) {
    // A view absent from the scene gives an empty reference, which Run checks and reports when an
    // action needs it.
    T* found = BaseTemplate::Behaviours::SceneExtensions::FindInActiveScene<T>(world);
    return found ? found->template Handle<T>() : Engine::Ref<T>();
}
} // namespace

void GameStateControlPanel::Init() {
    Engine::World& world = GetWorld();
    MainMenuView = FindView<CustomizableMainMenuView>(world);
    GameView = FindView<CustomizableGameView>(world);
    SuccessView = FindView<CustomizableSuccesView>(world);
    FailureView = FindView<CustomizableFailureView>(world);
    m_Initialised = true;
}

// Runs even if an early action has already called Init; the lookups are simply repeated and
// replace the references.
void GameStateControlPanel::OnFirstFrame() { Init(); }

void GameStateControlPanel::WinEmpty() { Run(Rows()[0]); }
void GameStateControlPanel::WinScore() { Run(Rows()[1]); }
void GameStateControlPanel::WinStarReward() { Run(Rows()[2]); }
void GameStateControlPanel::WinScoreRewardRV() { Run(Rows()[3]); }
void GameStateControlPanel::FailEmpty() { Run(Rows()[4]); }
void GameStateControlPanel::FailScore() { Run(Rows()[5]); }
void GameStateControlPanel::FailScoreReward() { Run(Rows()[6]); }
void GameStateControlPanel::FailScoreRewardRV() { Run(Rows()[7]); }

bool GameStateControlPanel::RunAction(std::string_view action) {
    // The match is exact and case-sensitive. An unknown name changes nothing in the game; it is
    // logged and answered with false.
    for (const Row& row : Rows())
        if (action == row.action) {
            Run(row);
            return true;
        }
    Engine::Log::Warning("Control panel: no action '{}'", action);
    return false;
}

void GameStateControlPanel::TogglePanel() {
    // Toggles only the object that holds the rows, so RunAction and the action methods work while
    // it is hidden.
    if (Engine::SceneObject* rows = _rows.Get()) rows->SetActive(!rows->ActiveSelf());
}

void GameStateControlPanel::Run(const Row& row) {
    // An action may come before the panel's first frame (the command line's --panel).
    if (!m_Initialised) Init();
    Engine::World& world = GetWorld();
    GameManager* gm = GameManager::Instance(world);
    if (gm) {
        // An empty optional leaves the current value alone: WinEmpty keeps whatever score and
        // reward the game manager holds, while WinScore sets the score to 100 and keeps the
        // reward.
        if (row.score) gm->SetScore(*row.score);
        if (row.reward) gm->SetReward(*row.reward);
    }
    if (row.win) {
        if (CustomizableSuccesView* view = SuccessView.Get())
            view->ChangeShowVariables(row.groups[0], row.groups[1], row.groups[2], row.groups[3], row.scoreType);
        else
            Engine::Log::Warning("Control panel: the scene has no CustomizableSuccesView");
    } else {
        // The failure view takes no score type, so the ScoreType in the Fail rows has no effect.
        if (CustomizableFailureView* view = FailureView.Get())
            view->ChangeShowVariables(row.groups[0], row.groups[1], row.groups[2], row.groups[3]);
        else
            Engine::Log::Warning("Control panel: the scene has no CustomizableFailureView");
    }
    Engine::Log::Info("Control panel: {} (score {}, reward {})", row.action, gm ? gm->Score() : 0,
                      gm ? gm->Reward() : 0);
    // The state changes last, so that whatever reacts to it finds the score, reward and group
    // flags already in place. A missing view only logs a warning, and the state still changes.
    if (GlobalStateManager* states = GlobalStateManager::Instance(world))
        states->ChangeGameState(row.win ? GameState::SUCCESS : GameState::FAILURE);
}
