/*
 * Scales the AI runners to the player's recent races. As a level is created, the stored profile is
 * restored and its factors are multiplied into the Opponents found in the scene. When the game
 * state becomes SUCCESS, the ranking decides which mark is appended to a settings string; WinRate
 * counts that string, and UpdateRank runs on the new rate. The runners of the current level keep
 * their factors, so a changed profile shows only once a later level is created.
 */
#include "game/race/OpponentDifficulty.h"

#include "game/race/Opponent.h"
#include "game/race/RacePositionCtrl.h"

#include "engine/core/World.h"
#include "framework/managers/GlobalStateManager.h"

#include <algorithm>

ENGINE_REGISTER(OpponentDifficulty)

const std::vector<OpponentProfile>& OpponentDifficulty::Profiles() const {
    // Easiest first; "Normal" plays the courses as designed.
    static const std::vector<OpponentProfile> c_Profiles{
        {{"Relaxed"}, 0.84f, 0.8f, 1.4f}, {{"Easy"}, 0.92f, 0.9f, 1.2f},   {{"Normal"}, 1.f, 1.f, 1.f},
        {{"Hard"}, 1.06f, 1.15f, 0.8f},   {{"Expert"}, 1.12f, 1.3f, 0.6f},
    };
    return c_Profiles;
}

std::string OpponentDifficulty::Results() const {
    std::string stored = Engine::Settings::Of(GetWorld()).GetString(ResultsKey());
    // Anything but the two marks (a hand-edited value) counts for nothing.
    std::erase_if(stored, [](char c) { return c != '0' && c != '1'; });
    // The newest marks stand last, so the front is cut: "1101011" becomes "01011".
    if (stored.size() > static_cast<size_t>(c_RaceWindow)) stored.erase(0, stored.size() - c_RaceWindow);
    return stored;
}

float OpponentDifficulty::WinRate() const {
    const std::string results = Results();
    // With no races the rate lies between the rank thresholds 0.4 and 0.6, and the division below
    // never sees a size of zero.
    if (results.empty()) return 0.5f;
    return static_cast<float>(std::count(results.begin(), results.end(), '1')) / static_cast<float>(results.size());
}

void OpponentDifficulty::RecordRace(bool first) {
    // One mark is added to at most five: "11010" and a first place give "110101", stored as
    // "10101", a rate of 3/5.
    std::string results = Results() + (first ? "1" : "0");
    if (results.size() > static_cast<size_t>(c_RaceWindow)) results.erase(0, results.size() - c_RaceWindow);
    // Stored before WinRate and UpdateRank run, because the rate is counted from the settings and
    // not from this local string.
    Engine::Settings::Of(GetWorld()).SetString(ResultsKey(), results);
    Engine::Log::Info("AI difficulty: the race ended with the player {}; last races {} (win rate {:.2f})",
                      first ? "first" : "behind", results, WinRate());
    UpdateRank();
}

void OpponentDifficulty::OnCreate() {
    RestoreDifficultyFromSave();
    const OpponentProfile& profile = Profile();
    int scaled = 0;
    // The factors multiply in place, so a second pass would compound them. Opponent squares
    // PathRandomization for its sideways spread: at "Hard" a value of 2 becomes 1.6, and the
    // sideways limit falls from 4 to 2.56.
    for (Opponent* runner : GetWorld().FindAll<Opponent>(true)) {
        runner->Speed *= profile.speedFactor;
        runner->RotationSpeed *= profile.rotationFactor;
        runner->PathRandomization *= profile.randomizationFactor;
        ++scaled;
    }
    Engine::Log::Info(
        "AI difficulty: {} AI runners race at profile {} ({}), speed x{:.2f}, turn x{:.2f}, spread x{:.2f}", scaled,
        Difficulty(), profile.profileName, profile.speedFactor, profile.rotationFactor, profile.randomizationFactor);
}

void OpponentDifficulty::OnFirstFrame() {
    auto* states = BaseTemplate::Managers::GlobalStateManager::Instance(GetWorld());
    if (!states) {
        Engine::Log::Warning("OpponentDifficulty on '{}': no GlobalStateManager; the difficulty will not adapt",
                             Object().Name());
        return;
    }
    states->OnGameStateChanged.AddListener(*this, [this](BaseTemplate::Managers::GameState state) {
        if (state == BaseTemplate::Managers::GameState::SUCCESS) OnLevelEnd();
    });
}

void OpponentDifficulty::OnLevelEnd() {
    if (m_Recorded) return;
    // Set before the ranking is looked up, so one instance handles one level end at most, even
    // when SUCCESS is announced again.
    m_Recorded = true;
    const RacePositionCtrl* ranking = GetWorld().FindFirst<RacePositionCtrl>();
    if (!ranking) {
        Engine::Log::Warning("OpponentDifficulty: no RacePositionCtrl in the scene; the race is not counted");
        return;
    }
    RecordRace(ranking->PlayerPlacment == 1);
}
