#pragma once
// The autoplay pilot: plays levels in a row the way a person would, through the same input a finger gives. On
// the main menu it taps PLAY (that first press also starts the runner's countdown); during the race it keeps a
// finger on the touch area and drags sideways to turn the player's runner towards the path point it aims at,
// bending round walls, water, balls and obstacles ahead (PilotSteering); when the level is won it writes one
// summary line and taps CONTINUE on the success view, which opens the next level.
//
// Summary line, one per level:
//   level=3 result=SUCCESS time=41.2 place=2/6 difficulty=2 hazards=5 pickups=4
// level as the menu's label shows it; race time in seconds from the end of the countdown to the win; the place
// the ranking shows at the end; the AI runners' stored difficulty index once the race has been counted (only in
// scenes with an OpponentDifficulty); the hazards the player's runner met (each time it went down, crashed or fell
// into water); the pick-ups it took (each power-up that became its last child). A level that is not won within the time
// limit reads result=TIMEOUT and ends the run; a scene with no race to play (no game manager set up within the
// set-up limit, no runner or touch area) reads result=NO_RACE, and a game that stopped before the pilot finished
// (a level scene was refused) reads result=STOPPED; each ends the run as failed.
//
// Install it before every frame (Engine::ApplicationDesc::beforeFrame); it asks the World to quit 3 s after the
// last level is played, so that the last win shows.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/managers/GameState.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

class Controller;
class Player;

namespace BaseTemplate::Managers {
class GlobalStateManager;
} // namespace BaseTemplate::Managers

class AutoPilot {
public:
    struct Options {
        /// levels to play in a row, ≥ 1
        int levels = 1;
        /// seconds of game time a level may take from PLAY to the win before the run gives up
        float levelTimeLimit = 240.f;
        /// seconds of game time the pilot waits for a level's game manager to be set up before it gives up
        float setupTimeLimit = 20.f;
        /// radians per second: the fastest the pilot turns the runner (a person's quick flick)
        float maxTurnRate = 4.f;
        /// Only watch and report: no input and no quit (a replay of an autoplay session, whose recorded input plays
        /// the levels, still writes the summary lines).
        bool observeOnly = false;
    };

    /// What one level came to.
    struct LevelResult {
        /// as the menu's label shows it (1-based)
        int level = 0;
        /// "SUCCESS", "TIMEOUT", "NO_RACE" or "STOPPED"
        std::string result;
        /// seconds from the end of the countdown to the win
        float time = 0.f;
        /// the ranking's text at the end, e.g. "2/6"
        std::string place;
        int hazards = 0;
        /// pick-ups the player's runner took
        int pickups = 0;
        /// the AI runners' stored difficulty index after the race (OpponentDifficulty); −1: not shown
        int difficulty = -1;

        /// The summary line, without a line break.
        std::string Format() const;
    };

    /// Summary lines go to `out`.
    AutoPilot(Options options, std::ostream& out);

    /// Looks at the game and acts; call before every frame.
    void BeforeFrame(Engine::World& world);

    /// Every level asked for has been played, or one ran out of time.
    bool Finished() const { return m_Phase == Phase::FINISHED; }
    /// 0 when every level played was won (and all were played), else 1.
    int ExitStatus() const;
    /// The game stopped before the pilot finished: writes the level's line with result=STOPPED.
    void Stopped();
    const std::vector<LevelResult>& Results() const { return m_Results; }

private:
    enum class Phase { WAIT_MENU, RACING, WAIT_CONTINUE, FINISHED };

    /// The game state of the level's scene (MAIN_MENU while there is none).
    BaseTemplate::Managers::GameState StateOf(Engine::World& world);
    void WaitMenu(Engine::World& world);
    void StartLevel(Engine::World& world, int level);
    void Race(Engine::World& world);
    void WaitContinue(Engine::World& world);
    void Steer(Engine::World& world, Player& player);
    void EndLevel(Engine::World& world, std::string result);

    // The finger: one press at a time, let go the frame after a tap.
    void Press(Engine::World& world, Engine::Vec2 pixels);
    void MoveTo(Engine::World& world, Engine::Vec2 pixels);
    void Release(Engine::World& world);
    /// Taps the visible, interactable button whose designer call is `method`; false when there is none yet.
    bool TapButton(Engine::World& world, const std::string& method);

    Options m_Options;
    std::ostream& m_Out;
    Phase m_Phase = Phase::WAIT_MENU;
    std::vector<LevelResult> m_Results;
    LevelResult m_Current;

    // The finger.
    bool m_Down = false;
    bool m_Tapping = false;
    Engine::Vec2 m_At{0.f};

    /// game time before any tap
    static constexpr double c_Never = -1e9;
    /// game seconds: the last tap on PLAY or CONTINUE (a tap is tried again after a while)
    double m_LastTapAt = c_Never;

    // The level being played: its game state, runner and touch area (empty once its scene goes), and its clock.
    Engine::Ref<BaseTemplate::Managers::GlobalStateManager> m_States;
    Engine::Ref<Player> m_Player;
    Engine::Ref<Controller> m_Controller;
    /// game seconds: the level's state became GAME; the race's end of countdown (< 0: not yet); the last win
    double m_LevelStartedAt = 0.0;
    double m_RaceStartedAt = -1.0;
    double m_FinishedAt = 0.0;
    /// game seconds: the pilot began waiting for a level to be set up (< 0: not waiting)
    double m_WaitingSince = -1.0;
    bool m_WasDown = false;
    /// the power-up the runner held last frame (a new one is a pick-up taken)
    Engine::Ref<Engine::SceneObject> m_Held;
};
