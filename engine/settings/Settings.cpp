/*
 * Opens a World's settings store on the first request, unless Use() has already supplied one.
 */
#include "engine/settings/Settings.h"

#include "engine/core/World.h"

namespace Engine {

Settings::Settings(World& world) : Module(world) {}

// Dropping the store writes what is pending.
Settings::~Settings() = default;

StoredSettings& Settings::Store() {
    if (!m_Store) {
        const auto& folder = m_World.Desc().dataFolder;
        m_Store = folder.empty() ? StoredSettings::InMemory() : StoredSettings::Open(folder);
    }
    // The reference stays valid only until Use() replaces the store or the module is destroyed.
    return *m_Store;
}

StoredSettings& Settings::Of(World& world) { return world.GetModule<Settings>().Store(); }

} // namespace Engine
