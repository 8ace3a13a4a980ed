#pragma once
// The developers' panel for trying the result screens: each of its eight actions sets a preset score and reward,
// chooses the groups the success or failure view will show, and forces the game state to SUCCESS or FAILURE, so
// the real end-of-level path runs (analytics, the stored level on a win). A second action in the same state
// changes the values but shows nothing again. The panel's object is kept for development builds only
// (DevelopmentOnly); its rows open and close with TogglePanel.
//
// Scene files: "GameStateControlPanel": {"_rows": {"object": "..."}}; bind each row button's onClick to one
// action ("WinEmpty", ..., "FailScoreRewardRV") and the tab's to "TogglePanel".

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "game/ui/CustomizableFailureView.h"
#include "game/ui/CustomizableGameView.h"
#include "game/ui/CustomizableMainMenuView.h"
#include "game/ui/CustomizableSuccesView.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameStateControlPanel : public Engine::Behaviour {
    ENGINE_CLASS(GameStateControlPanel, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<GameStateControlPanel>& r);

    /// One row of the panel.
    struct Row {
        const char* action;
        /// none: the score is left as it is
        std::optional<int> score;
        std::optional<int> reward;
        bool win;
        /// success view: message, score, reward, RV; failure view: header, score, reward, RV
        bool groups[4];
        ScoreType scoreType;
    };
    /// The eight rows, in the panel's order.
    static const std::vector<Row>& Rows();

    /// Finds the four views of the active scene.
    void Init();
    void OnFirstFrame() override;

    void WinEmpty();
    void WinScore();
    void WinStarReward();
    void WinScoreRewardRV();
    void FailEmpty();
    void FailScore();
    void FailScoreReward();
    void FailScoreRewardRV();

    /// Runs the action of that name; false (one warning) when there is none.
    bool RunAction(std::string_view action);
    /// Opens or closes the rows.
    void TogglePanel();

    Engine::Ref<CustomizableMainMenuView> MainMenuView;
    Engine::Ref<CustomizableGameView> GameView;
    Engine::Ref<CustomizableSuccesView> SuccessView;
    Engine::Ref<CustomizableFailureView> FailureView;
    /// The rows' object, shown and hidden by TogglePanel.
    Engine::Ref<Engine::SceneObject> _rows;

private:
    void Run(const Row& row);
    bool m_Initialised = false;
};
