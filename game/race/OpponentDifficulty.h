#pragma once
// How hard the AI runners race, adapted to the player: an AI actor on IABase whose profiles, easiest first, scale
// the AI runners' designer values (Opponent: Speed, RotationSpeed, PathRandomization) when a level starts. A
// player who keeps coming first meets faster runners that turn sharper and keep tighter lines; one who keeps
// finishing behind meets kinder ones. Everything else a runner does (catch-up, hazards, power-ups) stays as it is.
//
// A race is won, for the win rate, when the player's runner is first in the ranking as the race ends (the race
// itself is always won). The win rate counts the last five races, which are stored beside the profile under
// "IA_RESULTS_" + the identifier ("1" a first place, "0" any other, oldest first); with no race yet it is 0.5.
// At each level's end (the state becoming SUCCESS) the race is added and UpdateRank runs: a win rate of 0.6 or
// more moves one profile up, one below 0.4 one down.
//
// The profile is stored under "IA_DIFFICULTY_Opponents"; the first run starts at "Normal", whose factors are all 1,
// so the designers' values play as they are written.
//
// Scene files: "OpponentDifficulty": {}

#include "framework/ai/IABase.h"

#include <string>
#include <vector>

/// One difficulty level of the AI runners: factors on their designer values.
struct OpponentProfile : BaseTemplate::AI::IAProfileBase {
    /// × Opponent::Speed
    float speedFactor = 1.f;
    /// × Opponent::RotationSpeed: sharper homing on the targets
    float rotationFactor = 1.f;
    /// × Opponent::PathRandomization: smaller spreads keep a tighter racing line
    float randomizationFactor = 1.f;
};

class OpponentDifficulty : public BaseTemplate::AI::IABase<OpponentProfile> {
    ENGINE_CLASS(OpponentDifficulty, BaseTemplate::AI::IABase<OpponentProfile>)
public:
    /// the races the win rate counts
    static constexpr int c_RaceWindow = 5;
    /// the prefix of the stored results
    static constexpr const char* c_ResultsKeyPrefix = "IA_RESULTS_";

    static void Reflect(Engine::ClassBuilder<OpponentDifficulty>&) {}

    std::string Identifier() const override { return "Opponents"; }
    const std::vector<OpponentProfile>& Profiles() const override;
    std::string DefaultProfile() const override { return "Normal"; }
    float RankUpWinRateThreshold() const override { return 0.6f; }
    float RankDownWinRateThreshold() const override { return 0.4f; }
    /// 0..1 over the stored races (at most the last five); 0.5 with none.
    float WinRate() const override;

    /// The stored races, oldest first ("1" a first place).
    std::string Results() const;
    /// Adds one race to the stored results (keeping the last five) and runs UpdateRank.
    void RecordRace(bool first);

    /// Restores the profile and scales every AI runner of the scene by it.
    void OnCreate() override;
    /// Listens for the level's end.
    void OnFirstFrame() override;

private:
    std::string ResultsKey() const { return c_ResultsKeyPrefix + Identifier(); }
    void OnLevelEnd();

    bool m_Recorded = false;
};
