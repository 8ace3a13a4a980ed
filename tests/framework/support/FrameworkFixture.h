#pragma once
// What the framework's tests share: a headless World with recording services and a log capture, and scenes built
// in code the way a scene file loads them (every field set before the first creation hook). Temp folders are
// TestSupport::TempFolder (support/TempFolder.h).

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/testing/RecordingServices.h"
#include "engine/settings/Settings.h"
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FrameworkTest {

/// A World with recording fakes for every service.
struct Headless {
    explicit Headless(const Engine::WorldDesc& desc = {})
        : world(std::make_unique<Engine::World>(desc)), services(Engine::Testing::RecordingServices::Install(*world)) {}

    Engine::StoredSettings& Settings() { return Engine::Settings::Of(*world); }

    /// Builds objects as a scene load does: `build` makes them and sets their fields, then the creation hooks run
    /// in order.
    void Load(const std::function<void(Engine::World&)>& build) {
        world->BeginLoadBatch();
        build(*world);
        world->EndLoadBatch();
    }

    /// A new object (a root, or under `parent`) with one behaviour T whose fields `setup` sets before the creation
    /// hook runs.
    template <class T>
    T* Add(const std::string& name, const std::function<void(T&)>& setup = {}, Engine::SceneObject* parent = nullptr) {
        T* added = nullptr;
        Load([&](Engine::World& w) {
            added = w.CreateObject(name, parent)->AddBehaviour<T>();
            if (setup) setup(*added);
        });
        return added;
    }

    std::unique_ptr<Engine::World> world;
    Engine::Testing::RecordingServices services;
};

/// The messages of `log` at `level` that start with `prefix`.
inline std::vector<std::string> Messages(const Engine::LogCapture& log, Engine::LogLevel level,
                                         const std::string& prefix = "") {
    std::vector<std::string> out;
    for (const Engine::LogMessage& m : log.Messages())
        if (m.level == level && m.text.rfind(prefix, 0) == 0) out.push_back(m.text);
    return out;
}

} // namespace FrameworkTest
