#pragma once
// The stored half of the AI difficulty profiles (IABase): one integer per actor under "IA_DIFFICULTY_" + the
// actor's identifier, the 0-based index of its profile. Kept apart from the template so that tools and tests
// read it without an actor.

#include "engine/core/Log.h"
#include "framework/ai/IAProfileBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class World;
class StoredSettings;
} // namespace Engine

namespace BaseTemplate::AI {

struct IADifficultyStore {
    /// The prefix of every actor's key.
    static constexpr const char* SaveKeyPrefix = "IA_DIFFICULTY_";

    /// "IA_DIFFICULTY_" + `identifier`.
    static std::string SaveKey(std::string_view identifier) { return SaveKeyPrefix + std::string(identifier); }
    /// The index stored for the actor `identifier` in `world`'s stored settings, or −1 when none is.
    static int GetSavedDifficulty(Engine::World& world, std::string_view identifier);
    /// What `key` holds, as text for a message: the number, or a string in quotes.
    static std::string StoredText(const Engine::StoredSettings& store, std::string_view key);

    /// The index of the first profile named exactly `profileName`; −1 with the error "No profile name found with
    /// name " + the name when none is.
    template <class TProfile>
    static int GetDefaultDifficultyFromProfile(const std::vector<TProfile>& profiles, std::string_view profileName) {
        for (size_t i = 0; i < profiles.size(); ++i)
            if (static_cast<const IAProfileBase&>(profiles[i]).profileName == profileName) return static_cast<int>(i);
        Engine::Log::Error("No profile name found with name {}", profileName);
        return -1;
    }
};

} // namespace BaseTemplate::AI
