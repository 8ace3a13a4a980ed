// Where the game's events go: the service settings record, then the command line; the key from the environment;
// never the remote configuration.

#include "game/flow/CollectorSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/LocalEventLog.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Services.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Checks where the collector settings come from when several sources disagree. The fixture writes
// a settings record and stored remote values that name another host, then builds a world over both
// folders and initializes analytics so the remote values are loaded. The first test reads the
// settings with and without command-line values; the second uses a default world with an empty
// data folder and expects no collector.
struct CollectorWorld {
    // Declared before the world, so it is destroyed after it and the folder object outlives the
    // world that uses its paths.
    TestSupport::TempFolder folder{"collector"};
    std::unique_ptr<Engine::World> world;

    explicit CollectorWorld(const std::string& recordUrl) {
        std::filesystem::create_directories(folder.Path() / "content" / "records");
        std::ofstream(folder.Path() / "content" / "records" / "ServiceSettings.json")
            << R"({"class": "ServiceSettings", "fields": {"_collectorUrl": ")" << recordUrl
            << R"(", "_timeoutMs": 1234, "_batchEvents": 7}})";
        // A remote configuration that tries to send the events elsewhere.
        std::filesystem::create_directories(folder.Path() / "data");
        std::ofstream(folder.Path() / "data" / Engine::RemoteConfig::c_FileName)
            << R"({"_collectorUrl": "https://elsewhere.example.com", "collector": "https://elsewhere.example.com",
                  "RACE_COLLECTOR_KEY": "stolen"})";
        Engine::WorldDesc desc;
        desc.contentRoot = folder.Path() / "content";
        world = std::make_unique<Engine::World>(desc);
        Engine::Services::Of(*world).SetDataFolder(folder.Path() / "data");
        Engine::Services::Of(*world).GetProgressAnalytics().Initialize(); // the remote values are read
    }
};

} // namespace

TEST(CollectorSetup, TheRecordNamesTheCollectorTheCommandLineOverridesItTheRemoteValuesNever) {
    ::unsetenv(CollectorSetup::c_KeyVariable);
    CollectorWorld w("https://collector.example.com");
    // Proves the competing remote value really is loaded. Without this, the record could win below
    // merely because there was nothing to compete with it.
    ASSERT_EQ(Engine::Services::Of(*w.world).GetProgressAnalytics().RemoteConfigString("collector"),
              "https://elsewhere.example.com");

    Engine::CollectorSettings fromRecord = CollectorSetup::Settings(*w.world, {});
    EXPECT_EQ(fromRecord.url, "https://collector.example.com");
    EXPECT_EQ(fromRecord.timeoutMs, 1234);
    EXPECT_EQ(fromRecord.batchEvents, 7);
    // Empty because the variable was unset at the start; a key left in the shell running the tests
    // would fail here.
    EXPECT_EQ(fromRecord.apiKey, "");
    EXPECT_FALSE(fromRecord.allowLocalHttp);

    ::setenv(CollectorSetup::c_KeyVariable, "the-studio-key", 1);
    // The key is picked up during this call, so the variable can be removed before the checks and
    // does not reach later tests.
    const Engine::CollectorSettings fromCommandLine =
        CollectorSetup::Settings(*w.world, {.url = "http://127.0.0.1:8765", .allowLocalHttp = true});
    ::unsetenv(CollectorSetup::c_KeyVariable);
    EXPECT_EQ(fromCommandLine.url, "http://127.0.0.1:8765");
    EXPECT_TRUE(fromCommandLine.allowLocalHttp);
    EXPECT_EQ(fromCommandLine.apiKey, "the-studio-key");
    EXPECT_EQ(fromCommandLine.EventsUrl(), "http://127.0.0.1:8765/events");
    EXPECT_EQ(fromCommandLine.RemoteConfigUrl(), "http://127.0.0.1:8765/remote_config.json");
}

TEST(CollectorSetup, TheShippedGameNamesNoCollector) {
    Engine::World world(Engine::WorldDesc{});
    TestSupport::TempFolder data;
    Engine::Services::Of(world).SetDataFolder(data.Path());
    Engine::LogCapture log;
    EXPECT_EQ(CollectorSetup::Settings(world, {}).url, "");
    // An empty url alone could also mean that reading the record failed, so the log must hold no
    // errors either.
    EXPECT_EQ(log.Count(Engine::LogLevel::ERROR), 0); // the shipped record was read
    CollectorSetup::Connect(world, {});
    // With an empty url, Connect leaves the world without a collector.
    EXPECT_EQ(Engine::Services::Of(world).Collector(), nullptr);
}
