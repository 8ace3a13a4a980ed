/*
 * Reads an actor's stored difficulty index without needing the actor, and renders a stored entry
 * as text for messages.
 */
#include "framework/ai/IADifficultyStore.h"

#include "engine/settings/Settings.h"

namespace BaseTemplate::AI {

int IADifficultyStore::GetSavedDifficulty(Engine::World& world, std::string_view identifier) {
    const Engine::StoredSettings& store = Engine::Settings::Of(world);
    const std::string key = SaveKey(identifier);
    // The index is not checked against a profile list, so a caller must do that.
    return store.Has(key) ? store.GetInt(key, -1) : -1;
}

std::string IADifficultyStore::StoredText(const Engine::StoredSettings& store, std::string_view key) {
    for (const Engine::StoredSettings::Entry& entry : store.All())
        if (entry.key == key)
            return entry.kind == Engine::StoredSettings::Entry::Kind::STRING ? "'" + entry.value + "'" : entry.value;
    return "nothing";
}

} // namespace BaseTemplate::AI
