#pragma once
// The World's stored settings: opened on first use from WorldDesc::dataFolder (in memory when that is empty),
// or handed over by the app. Reach it with `Settings::Of(world)` or `world.GetModule<Settings>().Store()`.

#include "engine/core/Module.h"
#include "engine/settings/StoredSettings.h"

#include <memory>

namespace Engine {

class Settings : public Module {
public:
    explicit Settings(World& world);
    ~Settings() override;

    /// The store (opened on first use).
    StoredSettings& Store();
    /// Replaces the store (the app opens it from the command line's data folder).
    void Use(std::unique_ptr<StoredSettings> store) { m_Store = std::move(store); }

    /// Shortcut: the stored settings of `world`.
    static StoredSettings& Of(World& world);

private:
    std::unique_ptr<StoredSettings> m_Store;
};

} // namespace Engine
