#pragma once
// The difficulty base of a computer-controlled actor that plays at one of several levels. The levels are an
// ordered list of profiles (easiest first, each an IAProfileBase); the current level is an index into it, kept
// from one run of the game to the next in the stored settings under "IA_DIFFICULTY_" + the actor's identifier,
// and moved up or down one level at a time from the player's win rate (UpdateRank).
//
// A concrete actor supplies its identifier, its profiles, the name of its default profile, the two win-rate
// thresholds and the current win rate. A win rate at or above the rank-up threshold moves up a level; one below
// the rank-down threshold moves down; anything between (the rank-down threshold itself included) stays.
//
// Restoring never leaves the actor without a profile: a stored index that no longer fits the list, or a default
// profile name that no profile has, falls back to a valid profile with a warning, and that one is stored.

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "framework/ai/IADifficultyStore.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace BaseTemplate::AI {

template <class TProfile> class IABase : public Engine::Behaviour {
    static_assert(std::is_base_of_v<IAProfileBase, TProfile>, "IABase's profiles are IAProfileBase records");
    ENGINE_CLASS(IABase, Engine::Behaviour)
public:
    /// The prefix of every actor's stored key.
    static constexpr const char* SaveKeyPrefix = IADifficultyStore::SaveKeyPrefix;

    // -- what the concrete actor supplies ---------------------------------------------------------------------
    virtual std::string Identifier() const = 0;
    /// The difficulty levels, easiest first.
    virtual const std::vector<TProfile>& Profiles() const = 0;
    /// The name of the profile used when nothing is stored.
    virtual std::string DefaultProfile() const = 0;
    /// 0..1
    virtual float RankUpWinRateThreshold() const = 0;
    /// 0..1
    virtual float RankDownWinRateThreshold() const = 0;
    /// 0..1: the player's current win rate against this actor.
    virtual float WinRate() const = 0;
    /// One level up at or above the rank-up threshold, one down below the rank-down one, stored either way.
    virtual void UpdateRank() {
        const float rate = WinRate();
        if (rate >= RankUpWinRateThreshold())
            NextDifficulty(true);
        else if (rate < RankDownWinRateThreshold())
            PreviousDifficulty(true);
    }

    // -- state --------------------------------------------------------------------------------------------------
    /// "IA_DIFFICULTY_" + Identifier().
    std::string SaveKey() const { return IADifficultyStore::SaveKey(Identifier()); }
    /// Index of the current profile in Profiles().
    int Difficulty() const { return m_Difficulty; }
    /// The current profile (a default-made one only while the list is empty).
    const TProfile& Profile() const { return m_Profile; }

    // -- changes ------------------------------------------------------------------------------------------------
    /// Makes `difficulty` current (stored too with `save`). An index outside the list logs the error "Difficulty
    /// {0} is not a valid difficulty for IA {1}" and changes nothing; false then.
    bool SetDifficulty(int difficulty, bool save) {
        const std::vector<TProfile>& profiles = Profiles();
        if (difficulty < 0 || difficulty >= static_cast<int>(profiles.size())) {
            Engine::Log::Error("Difficulty {} is not a valid difficulty for IA {}", difficulty, Identifier());
            return false;
        }
        m_Difficulty = difficulty;
        m_Profile = profiles[static_cast<size_t>(difficulty)];
        Engine::Log::Info("IA difficulty set to {} (profile: {})", m_Difficulty, m_Profile.profileName);
        if (save) SaveDifficulty();
        return true;
    }
    /// Makes the first profile named exactly `profileName` current; an unknown name logs the error "No profile
    /// name found with name " + the name and changes nothing (false).
    bool SetDifficultyFromProfileName(const std::string& profileName, bool save) {
        const std::vector<TProfile>& profiles = Profiles();
        for (size_t i = 0; i < profiles.size(); ++i)
            if (profiles[i].profileName == profileName) return SetDifficulty(static_cast<int>(i), save);
        Engine::Log::Error("No profile name found with name {}", profileName);
        return false;
    }
    /// One level easier, staying at the easiest.
    bool PreviousDifficulty(bool save) { return SetDifficulty(std::max(m_Difficulty - 1, 0), save); }
    /// One level harder, staying at the hardest.
    bool NextDifficulty(bool save) {
        return SetDifficulty(std::min(m_Difficulty + 1, static_cast<int>(Profiles().size()) - 1), save);
    }
    /// Stores Difficulty() under SaveKey().
    void SaveDifficulty() {
        Engine::Settings::Of(GetWorld()).SetInt(SaveKey(), m_Difficulty);
        Engine::Log::Info("IA difficulty {} (profile: {}) saved to the stored settings under {}", m_Difficulty,
                          m_Profile.profileName, SaveKey());
    }
    /// The stored level, or on the first run (nothing stored) the default profile, stored at once.
    void RestoreDifficultyFromSave() {
        Engine::StoredSettings& store = Engine::Settings::Of(GetWorld());
        const std::string key = SaveKey();
        const int count = static_cast<int>(Profiles().size());
        if (count == 0) {
            Engine::Log::Error("IA {} has no difficulty profiles; nothing to restore", Identifier());
            return;
        }
        if (store.Has(key)) {
            const int stored = store.GetInt(key, -1);
            if (stored >= 0 && stored < count) {
                SetDifficulty(stored, true);
                return;
            }
            Engine::Log::Warning("Stored difficulty {} under {} is not a valid difficulty for IA {} ({} profiles); "
                                 "using the default profile {}",
                                 IADifficultyStore::StoredText(store, key), key, Identifier(), count, DefaultProfile());
        } else {
            Engine::Log::Warning("No difficulty has been saved for the IA with id {}. Maybe it's the first session of "
                                 "the game",
                                 Identifier());
        }
        if (IndexOf(DefaultProfile()) >= 0) {
            SetDifficultyFromProfileName(DefaultProfile(), true);
            return;
        }
        Engine::Log::Warning("IA {}: no profile is named '{}' (the default profile); using {}", Identifier(),
                             DefaultProfile(), Profiles().front().profileName);
        SetDifficulty(0, true);
    }

protected:
    /// The index of the first profile named exactly `name`, or −1.
    int IndexOf(const std::string& name) const {
        const std::vector<TProfile>& profiles = Profiles();
        for (size_t i = 0; i < profiles.size(); ++i)
            if (profiles[i].profileName == name) return static_cast<int>(i);
        return -1;
    }

private:
    int m_Difficulty = 0;
    TProfile m_Profile{};
};

} // namespace BaseTemplate::AI
