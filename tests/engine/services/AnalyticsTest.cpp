#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/LocalEventLog.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/SdlHaptics.h"
#include "engine/services/Services.h"
#include "engine/services/testing/RecordingServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Engine;
using TestSupport::TempFolder;

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// A World whose default services keep their files in `folder` and read shipped content from `folder/content`.
struct ServicesWorld {
    World world;
    explicit ServicesWorld(const std::filesystem::path& folder) : world(Desc(folder)) {
        Services::Of(world).SetDataFolder(folder / "data");
    }
    static WorldDesc Desc(const std::filesystem::path& folder) {
        WorldDesc d;
        d.contentRoot = folder / "content";
        return d;
    }
    Services& services() { return Services::Of(world); }
};

constexpr const char* c_SecretKey = "k3y-0f-the-5tudio-d0-n0t-leak";

TEST(Analytics, DefaultBackendsWriteOneReadableLinePerEventAndNeverTheKey) {
    TempFolder tmp;
    LogCapture log;
    {
        ServicesWorld w(tmp.Path());
        Services& s = w.services();
        s.GetProgressAnalytics().Initialize();
        s.GetPublisherSdk().DesignEvent("GameLaunched", 0.f);
        s.GetEventAnalytics().SetLogging(true);
        s.GetEventAnalytics().Initialize(c_SecretKey);
        s.GetProgressAnalytics().ProgressionEvent(ProgressionStatus::START, "world1", "Level_1");
        s.GetPublisherSdk().ProgressionEvent(ProgressionStatus::START, "Level 1", 0);
        s.GetEventAnalytics().LogEvent("Level_Start", {{"Level_Number", 1}});
    }
    const std::vector<std::string> lines = ReadLines(tmp.Path() / "data" / LocalEventLog::c_FileName);
    const std::vector<std::string> expected = {
        R"("service":"ProgressAnalytics","call":"Initialize"})",
        R"("service":"PublisherSdk","call":"DesignEvent","name":"GameLaunched","value":0.0})",
        R"("service":"EventAnalytics","call":"Initialize","key":"key set"})",
        R"("service":"ProgressAnalytics","call":"ProgressionEvent","status":"Start","statusCode":1,"part1":"world1","part2":"Level_1"})",
        R"("service":"PublisherSdk","call":"ProgressionEvent","status":"Start","statusCode":1,"progression":"Level 1","score":0})",
        R"("service":"EventAnalytics","call":"LogEvent","name":"Level_Start","properties":{"Level_Number":1}})",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Json line = Json::parse(lines[i]);
        EXPECT_TRUE(line["time"].is_string()) << lines[i];
        EXPECT_EQ(lines[i].rfind("{\"time\":\"", 0), 0u) << "the time comes first: " << lines[i];
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].find(c_SecretKey), std::string::npos) << lines[i];
    }
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "EventAnalytics: Level_Start {\"Level_Number\":1}"))
        << "with its logging on, the service logs what it sends";
    for (const LogMessage& m : log.Messages())
        EXPECT_EQ(m.text.find(c_SecretKey), std::string::npos) << m.text;
}

TEST(Analytics, ASessionAfterATornLineStartsOnAFreshLine) {
    // A full disk or a kill cut the last line of the previous session in the middle.
    TempFolder tmp;
    const std::filesystem::path file = tmp / "data" / LocalEventLog::c_FileName;
    tmp.Write("data/" + std::string(LocalEventLog::c_FileName),
              "{\"time\":\"2024-05-01T12:00:00.000Z\",\"service\":\"PublisherSdk\",\"call\":\"DesignEvent\"}\n"
              "{\"time\":\"2024-05-01T12:00:01.000Z\",\"serv");
    {
        LocalEventLog log(file);
        log.Write("EventAnalytics", "LogEvent", {{"name", "Level_Start"}});
        log.Write("EventAnalytics", "LogEvent", {{"name", "Level_Passed"}});
    }
    const LocalEventLog::Contents contents = LocalEventLog::ReadEvents(file);
    EXPECT_EQ(contents.skippedLines, 1);
    ASSERT_EQ(contents.events.size(), 3u) << "the new session's first event is not swallowed";
    EXPECT_EQ(contents.events[1]["name"], "Level_Start");
    EXPECT_EQ(contents.events[2]["name"], "Level_Passed");
    EXPECT_EQ(LocalEventLog::ReadEvents(tmp / "none.jsonl").events.size(), 0u);
}

TEST(Analytics, OddTextStillGivesOneValidLine) {
    TempFolder tmp;
    ServicesWorld w(tmp.Path());
    const std::string odd = std::string("line\nbreak \"quoted\" \xff\xfe bytes ") + std::string(10000, 'x');
    w.services().GetEventAnalytics().Initialize("");
    w.services().GetEventAnalytics().LogEvent(odd, {{"text", odd}});
    const std::vector<std::string> lines = ReadLines(tmp.Path() / "data" / LocalEventLog::c_FileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"key\":\"no key\""), std::string::npos);
    EXPECT_TRUE(Json::accept(lines[1])) << "the odd text still makes one valid JSON line";
}

struct ConfigCase {
    const char* name;
    const char* dataFile;    // the data folder's remote_config.json; nullptr: none
    const char* shippedFile; // content/resources/remote_config.json; nullptr: none
    std::map<std::string, std::string> values;
    const char* warning; // a warning containing this; nullptr: no warning
};

class RemoteConfigFiles : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(RemoteConfigFiles, AreReadWithDefaultsWhenDamaged) {
    const ConfigCase& c = GetParam();
    TempFolder tmp;
    if (c.dataFile) tmp.Write("data/remote_config.json", c.dataFile);
    if (c.shippedFile) tmp.Write("content/resources/remote_config.json", c.shippedFile);
    ServicesWorld w(tmp.Path());
    ProgressAnalytics& progress = w.services().GetProgressAnalytics();
    EXPECT_FALSE(progress.IsRemoteConfigReady()) << "nothing is read before Initialize";
    EXPECT_FALSE(progress.RemoteConfigString("banned_lvl1"));

    LogCapture log;
    progress.Initialize();
    EXPECT_TRUE(progress.IsRemoteConfigReady());
    for (const auto& [key, value] : c.values)
        EXPECT_EQ(progress.RemoteConfigString(key), value) << key;
    EXPECT_FALSE(progress.RemoteConfigString("never_set")) << "a key the file lacks has no value";
    if (c.warning) {
        EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
        EXPECT_TRUE(log.Contains(LogLevel::WARNING, c.warning));
    } else {
        EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
    }
}

const std::string c_LongValue(200000, '7');

INSTANTIATE_TEST_SUITE_P(
    Analytics, RemoteConfigFiles,
    ::testing::Values(ConfigCase{"DataFolderFile",
                                 R"({"banned_lvl1": "2, 3", "banned_lvl2": "None"})",
                                 nullptr,
                                 {{"banned_lvl1", "2, 3"}, {"banned_lvl2", "None"}},
                                 nullptr},
                      ConfigCase{"NumbersAndFlagsAsText",
                                 R"({"ads": true, "count": 3, "ratio": 0.5})",
                                 nullptr,
                                 {{"ads", "true"}, {"count", "3"}, {"ratio", "0.5"}},
                                 nullptr},
                      ConfigCase{"ListsAndObjectsLeftOut",
                                 R"({"a": [1], "b": {"c": 1}, "d": null, "e": "kept"})",
                                 nullptr,
                                 {{"e", "kept"}},
                                 "3 value(s) that are not text"},
                      ConfigCase{"DataFolderWinsOverShipped",
                                 R"({"banned_lvl1": "1"})",
                                 R"({"banned_lvl1": "9"})",
                                 {{"banned_lvl1", "1"}},
                                 nullptr},
                      ConfigCase{
                          "ShippedWhenNoDataFile", nullptr, R"({"banned_lvl1": "9"})", {{"banned_lvl1", "9"}}, nullptr},
                      ConfigCase{"DamagedFallsBackToShipped",
                                 "{\"banned_lvl1\": \"1\",",
                                 R"({"banned_lvl1": "9"})",
                                 {{"banned_lvl1", "9"}},
                                 "data/remote_config.json' is damaged"},
                      ConfigCase{"DamagedWithNothingElseIsEmpty", "\xff\xfe garbage", nullptr, {}, "is damaged"},
                      ConfigCase{"NotAnObject", R"(["banned_lvl1", "1"])", nullptr, {}, "expected a JSON object"},
                      ConfigCase{"NoFileAtAll", nullptr, nullptr, {}, nullptr}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(RemoteConfig, KeepsAnyLengthAndAnyText) {
    TempFolder tmp;
    Json file = {{"long", c_LongValue}, {"odd", "tab\t \"quote\" é \u0001"}, {"", "empty key"}};
    tmp.Write("remote_config.json", file.dump());
    const RemoteConfig config = RemoteConfig::Read({tmp.Path() / "remote_config.json"});
    EXPECT_EQ(config.Find("long"), c_LongValue);
    EXPECT_EQ(config.Find("odd"), std::string("tab\t \"quote\" é \u0001"));
    EXPECT_EQ(config.Find(""), std::string("empty key"));
    EXPECT_EQ(config.Source(), tmp.Path() / "remote_config.json");
}

TEST(ServicesRecording, FakesSeeEveryCallInOrder) {
    World world;
    auto rec = Testing::RecordingServices::Install(world);
    Services& s = Services::Of(world);
    s.GetProgressAnalytics().Initialize();
    s.GetPublisherSdk().DesignEvent("GameLaunched", 0.f);
    s.GetEventAnalytics().SetLogging(true);
    s.GetEventAnalytics().Initialize(c_SecretKey);
    s.GetProgressAnalytics().ProgressionEvent(ProgressionStatus::COMPLETE, "world1", "Level_2");
    s.GetPublisherSdk().ProgressionEvent(ProgressionStatus::COMPLETE, "Level 2", 0);
    s.GetEventAnalytics().LogEvent("Level_Passed", {{"Level_Number", 2}});
    s.GetHaptics().Success();
    s.GetHaptics().LightImpact();

    EXPECT_EQ(rec.log->lines, (std::vector<std::string>{
                                  "ProgressAnalytics.Initialize",
                                  "PublisherSdk.DesignEvent GameLaunched 0",
                                  "EventAnalytics.SetLogging true",
                                  "EventAnalytics.Initialize key set",
                                  "ProgressAnalytics.ProgressionEvent Complete world1 Level_2",
                                  "PublisherSdk.ProgressionEvent Complete Level 2 0",
                                  "EventAnalytics.LogEvent Level_Passed {\"Level_Number\":2}",
                                  "Haptics.Success",
                                  "Haptics.LightImpact",
                              }));
    EXPECT_EQ(rec.events->apiKeys, std::vector<std::string>{c_SecretKey}) << "tests can check the key passed";
    EXPECT_EQ(rec.events->events.front().properties.at("Level_Number"), 2);
    EXPECT_EQ(rec.haptics->Count(HapticKind::SUCCESS), 1);

    // Remote configuration as the test sets it up; queries are counted.
    EXPECT_FALSE(s.GetProgressAnalytics().IsRemoteConfigReady());
    rec.progress->remoteReady = true;
    rec.progress->remoteValues["banned_lvl1"] = "4";
    EXPECT_EQ(s.GetProgressAnalytics().RemoteConfigString("banned_lvl1"), "4");
    EXPECT_FALSE(s.GetProgressAnalytics().RemoteConfigString("banned_lvl2"));
    EXPECT_EQ(rec.progress->readyQueries, 1);
    EXPECT_EQ(rec.progress->remoteQueries, (std::vector<std::string>{"banned_lvl1", "banned_lvl2"}));
}

TEST(ServicesRecording, EachWorldHasItsOwnServices) {
    World first;
    auto rec = Testing::RecordingServices::Install(first);
    World second;
    EXPECT_NE(&Services::Of(second).GetPublisherSdk(), rec.publisher.get());
    Services::Of(first).SetHaptics(nullptr);
    EXPECT_NE(&Services::Of(first).GetHaptics(), rec.haptics.get()) << "nullptr puts the default back";
}

TEST(Haptics, DefaultBackendWithoutADeviceIsQuietAfterOneInfo) {
    LogCapture log;
    SdlHaptics haptics;
    haptics.Success();
    if (haptics.HasDevice()) GTEST_SKIP() << "this machine has a rumble device";
    haptics.Failure();
    haptics.LightImpact();
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::INFO), 1);
    EXPECT_TRUE(log.Contains("Haptics: "));
}

} // namespace
