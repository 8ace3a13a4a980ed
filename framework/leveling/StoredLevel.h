#pragma once
// The player's level number as stored ("LEVEL_ID"). A stored value is untrusted (an old build, a damaged or
// hand-edited file): what is read is clamped to the range the game plays, so advancing it can never overflow.

#include "engine/settings/StoredSettings.h"

#include <algorithm>

namespace BaseTemplate::Leveling {

/// The stored-settings key of the 0-based level number.
inline constexpr const char* c_StoredLevelKey = "LEVEL_ID";
/// The highest 0-based level number kept; far beyond any course list, far below the 32-bit limit.
inline constexpr int c_MaxLevel = 1'000'000'000;

/// The stored level number (0 when none), clamped to 0..c_MaxLevel.
inline int ReadStoredLevel(const Engine::StoredSettings& settings) {
    return std::clamp(settings.GetInt(c_StoredLevelKey, 0), 0, c_MaxLevel);
}
/// The same under another key (a demo scene keeps its own level apart from the game's).
inline int ReadStoredLevel(const Engine::StoredSettings& settings, const char* key) {
    return std::clamp(settings.GetInt(key, 0), 0, c_MaxLevel);
}

} // namespace BaseTemplate::Leveling
