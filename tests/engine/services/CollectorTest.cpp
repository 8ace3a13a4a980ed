// The network side of analytics against a collector on 127.0.0.1: the upload of the event log (every event once,
// whatever the collector does), its queue and acknowledged offset across a kill, the remote configuration's
// conditional fetch, and the bounded waits of the thread that does both.

#include "TestCollector.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/CollectorClient.h"
#include "engine/services/EventUploader.h"
#include "engine/services/HttpClient.h"
#include "engine/services/LocalEventLog.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/RemoteConfigFetch.h"
#include "engine/services/Services.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

using namespace Engine;
using TestSupport::TempFolder;
using TestSupport::TestCollector;
using Mode = TestCollector::Mode;

namespace {

constexpr const char* c_SecretKey = "c0llect0r-k3y-n0t-f0r-l0gs";
/// ms: the time limit of requests that the collector answers too late
constexpr long c_ShortTimeoutMs = 250;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Appends `count` events of one session to the log at `file`.
void WriteEvents(const std::filesystem::path& file, int count, const std::string& session = "5e55105") {
    LocalEventLog log(file, {}, session);
    for (int i = 1; i <= count; ++i)
        log.Write("EventAnalytics", "LogEvent", {{"name", "Event_" + std::to_string(i)}});
}

std::vector<std::string> LogIds(const std::filesystem::path& file) {
    std::vector<std::string> ids;
    for (const auto& event : LocalEventLog::ReadEvents(file).events)
        ids.push_back(event.value("id", ""));
    return ids;
}

/// Small batches and short waits between retries. The time limits are generous, so that a loaded machine never turns
/// an answer into a timeout; the tests of slow answers shorten them (c_ShortTimeoutMs).
CollectorSettings QuickSettings(const TestCollector& collector) {
    CollectorSettings s;
    s.url = collector.Url();
    s.allowLocalHttp = true;
    s.timeoutMs = 10000;
    s.connectTimeoutMs = 10000;
    s.batchEvents = 3;
    s.retryFirstSeconds = 0.5;
    s.retryMaxSeconds = 1.5;
    return s;
}

/// Rounds until the uploader has nothing left (at most `rounds`); the last round's result.
EventUploader::Round Drain(EventUploader& uploader, int rounds = 50) {
    EventUploader::Round round = EventUploader::Round::IDLE;
    for (int i = 0; i < rounds; ++i)
        if ((round = uploader.RunRound()) != EventUploader::Round::SENT && round != EventUploader::Round::REFUSED)
            break;
    return round;
}

/// A World whose default services keep their files in `folder`.
struct ServicesWorld {
    World world;
    explicit ServicesWorld(const std::filesystem::path& folder) : world(WorldDesc{}) {
        Services::Of(world).SetDataFolder(folder);
    }
    Services& services() { return Services::Of(world); }
};

/// The tests that talk to a collector; a build without the network skips them.
class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HttpClient::Available()) GTEST_SKIP() << "this build has no network (RACE_NETWORK off)";
    }
};

} // namespace

using EventUpload = NetworkTest;
using RemoteConfigFetchTest = NetworkTest;
using CollectorClientTest = NetworkTest;

TEST(CollectorUrl, OnlyHttpsOrDevelopmentHttpToLoopback) {
    struct Case {
        const char* url;
        bool allowLocalHttp;
        const char* refusal; // part of the reason; empty: allowed
    };
    const Case cases[] = {
        {"https://collector.example.com", false, ""},
        {"HTTPS://collector.example.com:8443/base", false, ""},
        {"http://collector.example.com", false, "plain http:// is refused"},
        {"http://127.0.0.1:8765", false, "plain http:// is refused"},
        {"http://127.0.0.1:8765", true, ""},
        {"http://localhost:8765", true, "127.0.0.1 only"},
        {"http://127.0.0.1.example.com", true, "127.0.0.1 only"},
        {"http://10.0.0.2", true, "127.0.0.1 only"},
        {"https://user:secret@collector.example.com", false, "user name or password"},
        {"http://x@127.0.0.1:1", true, "user name or password"},
        {"ftp://collector.example.com", false, "only https://"},
        {"collector.example.com", false, "only https://"},
        {"https://", false, "no host"},
    };
    for (const Case& c : cases) {
        const std::string why = HttpClient::CheckUrl(c.url, c.allowLocalHttp);
        if (*c.refusal == '\0')
            EXPECT_EQ(why, "") << c.url;
        else
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.url << ": " << why;
    }
}

TEST_F(EventUpload, ScriptedSessionsArriveExactlyOnceAndTheKeyOnlyInItsHeader) {
    TempFolder tmp;
    TestCollector collector;
    LogCapture log;
    CollectorSettings settings = QuickSettings(collector);
    settings.apiKey = c_SecretKey;
    settings.quitWaitSeconds = 30; // the last round at quit always finishes here; the bound is for real networks
    std::vector<std::string> sessions;
    for (int session = 0; session < 2; ++session) {
        ServicesWorld w(tmp.Path());
        Services& s = w.services();
        ASSERT_TRUE(s.SetCollector(settings));
        sessions.push_back(s.SessionId());
        // What the game manager sends over a won level.
        s.GetProgressAnalytics().Initialize();
        s.GetPublisherSdk().DesignEvent("GameLaunched", 0.f);
        s.GetEventAnalytics().SetLogging(true);
        s.GetEventAnalytics().Initialize(c_SecretKey);
        for (int level = 1; level <= 4; ++level) {
            s.GetProgressAnalytics().ProgressionEvent(ProgressionStatus::START, "world1",
                                                      "Level_" + std::to_string(level));
            s.GetEventAnalytics().LogEvent("Level_Start", {{"Level_Number", level}});
            s.GetProgressAnalytics().ProgressionEvent(ProgressionStatus::COMPLETE, "world1",
                                                      "Level_" + std::to_string(level));
            s.GetEventAnalytics().LogEvent("Level_Passed", {{"Level_Number", level}});
        }
        s.GetEventAnalytics().LogEvent("App_Close_Level", {{"Level_Number", 5}});
    } // the World goes: its collector link sends what is left, then ends

    const std::filesystem::path logFile = tmp.Path() / LocalEventLog::c_FileName;
    const std::vector<std::string> ids = LogIds(logFile);
    ASSERT_EQ(ids.size(), 2u * 20u);
    // Ids: the session, then the line's number in it.
    EXPECT_NE(sessions[0], sessions[1]);
    EXPECT_TRUE(std::regex_match(sessions[0], std::regex("[0-9a-f]{16}"))) << sessions[0];
    EXPECT_EQ(ids.front(), sessions[0] + "-1");
    EXPECT_EQ(ids.back(), sessions[1] + "-20");
    // Every event once, in order, as the local log holds it.
    EXPECT_EQ(collector.StoredIds(), ids);
    EXPECT_EQ(collector.Duplicates(), 0);
    const auto local = LocalEventLog::ReadEvents(logFile).events;
    const auto stored = collector.StoredEvents();
    ASSERT_EQ(stored.size(), local.size());
    for (size_t i = 0; i < local.size(); ++i)
        EXPECT_EQ(stored[i], local[i]) << i;
    EXPECT_EQ(ReadText(tmp.Path() / EventUploader::c_OffsetFileName),
              "{\"offset\":" + std::to_string(std::filesystem::file_size(logFile)) + "}\n");

    // The key travels in its header and nowhere else.
    const auto requests = collector.Requests();
    ASSERT_FALSE(requests.empty());
    for (const auto& request : requests) {
        EXPECT_EQ(request.headers.at("x-api-key"), c_SecretKey) << request.path;
        EXPECT_EQ(request.path.find(c_SecretKey), std::string::npos);
        EXPECT_EQ(request.body.find(c_SecretKey), std::string::npos);
    }
    EXPECT_EQ(ReadText(logFile).find(c_SecretKey), std::string::npos);
    for (const LogMessage& message : log.Messages())
        EXPECT_EQ(message.text.find(c_SecretKey), std::string::npos) << message.text;
    EXPECT_TRUE(log.Contains(LogLevel::INFO,
                             "Analytics upload: events go to the collector at '" + collector.Url() + "' (key set)"));
}

// Each fault, then the collector back: nothing lost, nothing stored twice (a batch the collector took but could not
// confirm is sent again and dropped there by its ids).
TEST_F(EventUpload, EveryFaultThenBackLosesNothingAndStoresNothingTwice) {
    struct Case {
        const char* name;
        Mode mode; // OK here means: the collector is down
        bool storedBeforeTheFault;
    };
    const Case cases[] = {
        {"down", Mode::OK, false},
        {"HTTP 500", Mode::ERROR_500, false},
        {"slower than the time limit", Mode::SLOW, true},
        {"closing mid-body", Mode::CLOSE_MID_BODY, true},
        {"garbage", Mode::GARBAGE, true},
        {"200 without a receipt", Mode::NOT_A_RECEIPT, false},
        {"the key refused", Mode::REFUSE_KEY_401, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp(c.name);
        TestCollector collector;
        const std::filesystem::path logFile = tmp.Path() / LocalEventLog::c_FileName;
        WriteEvents(logFile, 7);
        CollectorSettings impatient = QuickSettings(collector);
        impatient.timeoutMs = c_ShortTimeoutMs;
        EventUploader uploader(logFile, impatient);
        if (c.mode == Mode::OK)
            collector.Stop();
        else
            collector.SetMode(c.mode);

        LogCapture log;
        EXPECT_EQ(uploader.RunRound(), EventUploader::Round::RETRY);
        EXPECT_EQ(uploader.AckedOffset(), 0u);
        EXPECT_DOUBLE_EQ(uploader.RetryDelaySeconds(), 0.5);
        EXPECT_EQ(uploader.RunRound(), EventUploader::Round::RETRY);
        EXPECT_DOUBLE_EQ(uploader.RetryDelaySeconds(), 1.0); // doubled
        EXPECT_EQ(uploader.RunRound(), EventUploader::Round::RETRY);
        EXPECT_DOUBLE_EQ(uploader.RetryDelaySeconds(), 1.5); // the longest wait
        EXPECT_EQ(log.Count(LogLevel::WARNING), 3);
        EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Analytics upload: the collector did not take the batch"));
        EXPECT_EQ(collector.StoredIds().size(), c.storedBeforeTheFault ? 3u : 0u);

        // Back, and the next launch's uploader (nothing was acknowledged): everything goes.
        collector.SetMode(Mode::OK);
        collector.Start();
        EventUploader next(logFile, QuickSettings(collector));
        EXPECT_EQ(Drain(next), EventUploader::Round::IDLE);
        EXPECT_EQ(collector.StoredIds(), LogIds(logFile));
        // The same batch of 3 went in every round: stored by the first, dropped by its ids after that.
        EXPECT_EQ(collector.Duplicates(), c.storedBeforeTheFault ? 3 * 3 : 0);
        EXPECT_EQ(next.AckedOffset(), std::filesystem::file_size(logFile));
        EXPECT_EQ(next.GetCounts().sentEvents, 7);
    }
}

TEST_F(EventUpload, ARefusedBatchIsDroppedWithACountedWarningAndTheRestGoes) {
    TempFolder tmp;
    TestCollector collector;
    const std::filesystem::path logFile = tmp.Path() / LocalEventLog::c_FileName;
    WriteEvents(logFile, 5);
    EventUploader uploader(logFile, QuickSettings(collector));
    collector.SetMode(Mode::REFUSE_400);
    LogCapture log;
    EXPECT_EQ(uploader.RunRound(), EventUploader::Round::REFUSED);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Analytics upload: the collector refused a batch of 3 events (HTTP "
                                                "400); it is dropped (1 batches dropped in all)"));
    collector.SetMode(Mode::OK);
    EXPECT_EQ(Drain(uploader), EventUploader::Round::IDLE);
    const std::vector<std::string> ids = LogIds(logFile);
    EXPECT_EQ(collector.StoredIds(), std::vector<std::string>(ids.begin() + 3, ids.end()));
    EXPECT_EQ(uploader.GetCounts().refusedEvents, 3);
    EXPECT_EQ(uploader.GetCounts().refusedBatches, 1);
}

TEST_F(EventUpload, OfflineTheQueueKeepsTheNewestEventsAndCountsTheDropped) {
    TempFolder tmp;
    TestCollector collector;
    collector.Stop();
    const std::filesystem::path logFile = tmp.Path() / LocalEventLog::c_FileName;
    WriteEvents(logFile, 6);
    CollectorSettings settings = QuickSettings(collector);
    settings.queueEvents = 4;
    EventUploader uploader(logFile, settings);
    LogCapture log;
    EXPECT_EQ(uploader.RunRound(), EventUploader::Round::RETRY);
    WriteEvents(logFile, 4, "later");
    EXPECT_EQ(uploader.RunRound(), EventUploader::Round::RETRY);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "6 events wait to be sent, over the queue's 4; the oldest 2 are "
                                                "dropped (2 dropped in all)"));
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "8 events wait to be sent, over the queue's 4; the oldest 4 are "
                                                "dropped (6 dropped in all)"));
    EXPECT_EQ(uploader.GetCounts().droppedEvents, 6);

    collector.Start();
    EXPECT_EQ(Drain(uploader), EventUploader::Round::IDLE);
    EXPECT_EQ(collector.StoredIds(), (std::vector<std::string>{"later-1", "later-2", "later-3", "later-4"}));
}

namespace {

constexpr const char* c_ChildLogVariable = "RACE_TEST_UPLOAD_LOG";
constexpr const char* c_ChildUrlVariable = "RACE_TEST_UPLOAD_URL";

/// A child process that is killed when the test ends early.
struct ChildProcess {
    pid_t pid;
    ~ChildProcess() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

} // namespace

// The uploader that AKillDuringAnUploadThenARestartLosesNothing kills: it runs only in the program that test starts.
TEST(EventUploadChild, UploadsUntilKilled) {
    const char* log = std::getenv(c_ChildLogVariable);
    const char* url = std::getenv(c_ChildUrlVariable);
    if (!log || !url) GTEST_SKIP() << "run by EventUpload.AKillDuringAnUploadThenARestartLosesNothing";
    CollectorSettings patient;
    patient.url = url;
    patient.allowLocalHttp = true;
    patient.batchEvents = 3;
    patient.timeoutMs = 60000;
    EventUploader uploader(log, patient);
    uploader.RunRound();
    uploader.RunRound(); // the collector never answers this one
    ADD_FAILURE() << "the uploader was not killed";
}

// A process killed while its batch is with the collector, and a line torn by the kill: the next launch sends from
// the last acknowledged batch on, the collector drops what it had, and the torn line is skipped.
TEST_F(EventUpload, AKillDuringAnUploadThenARestartLosesNothing) {
    TempFolder tmp;
    TestCollector collector;
    const std::filesystem::path logFile = tmp.Path() / LocalEventLog::c_FileName;
    WriteEvents(logFile, 8, "first");
    const CollectorSettings settings = QuickSettings(collector);

    // The first batch is taken; the second is stored by the collector, which never answers: the kill comes then.
    // The uploader runs in a fresh program (this one, started again for EventUploadChild alone): a fork that went
    // on without exec could inherit a lock that the collector's thread held, and hang.
    collector.SetMode(Mode::OK);
    ::setenv(c_ChildLogVariable, logFile.c_str(), 1);
    ::setenv(c_ChildUrlVariable, collector.Url().c_str(), 1);
    std::string filter = "--gtest_filter=EventUploadChild.UploadsUntilKilled";
    char* const argv[] = {filter.data(), filter.data(), nullptr};
    ChildProcess child{::fork()};
    if (child.pid == 0) {
        ::execv("/proc/self/exe", argv);
        ::_exit(127);
    }
    ::unsetenv(c_ChildLogVariable);
    ::unsetenv(c_ChildUrlVariable);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(collector.WaitForRequests(1));
    collector.SetMode(Mode::HANG);
    ASSERT_TRUE(collector.WaitForRequests(2));
    ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(collector.StoredIds().size(), 6u);
    {
        std::ofstream torn(logFile, std::ios::app | std::ios::binary);
        torn << R"({"time":"2024-05-01T12:00:00.123Z","id":"first-9","serv)";
    }

    // The restart: the collector back to normal, a new session writing, then uploading.
    collector.Stop();
    collector.SetMode(Mode::OK);
    collector.Start();
    WriteEvents(logFile, 2, "second");
    EventUploader uploader(logFile, settings);
    EXPECT_EQ(Drain(uploader), EventUploader::Round::IDLE);
    const std::vector<std::string> ids = LogIds(logFile);
    ASSERT_EQ(ids.size(), 10u);
    EXPECT_EQ(collector.StoredIds(), ids);
    EXPECT_EQ(collector.Duplicates(), 3); // the batch in flight at the kill, sent again
    EXPECT_EQ(uploader.GetCounts().invalidLines, 1);
}

TEST_F(RemoteConfigFetchTest, FetchedThenUnchangedThenDamagedOrGoneKeepsTheStoredCopy) {
    TempFolder tmp;
    TestCollector collector;
    const std::filesystem::path stored = tmp.Path() / RemoteConfig::c_FileName;
    const std::string v1 = R"({"banned_lvl1": "3, 7", "banned_lvl2": "None"})";
    collector.SetConfig(v1, "\"v1\"");
    CollectorSettings settings = QuickSettings(collector);
    settings.apiKey = c_SecretKey;
    LogCapture log;

    EXPECT_EQ(RemoteConfigFetch::Fetch(settings, tmp.Path()), RemoteConfigFetch::Outcome::UPDATED);
    EXPECT_EQ(ReadText(stored), v1);
    EXPECT_EQ(ReadText(tmp.Path() / RemoteConfigFetch::c_EtagFileName), "\"v1\"");
    EXPECT_EQ(collector.Requests().back().headers.count("if-none-match"), 0u);

    EXPECT_EQ(RemoteConfigFetch::Fetch(settings, tmp.Path()), RemoteConfigFetch::Outcome::UNCHANGED);
    EXPECT_EQ(collector.Requests().back().headers.at("if-none-match"), "\"v1\"");
    EXPECT_EQ(collector.Requests().back().headers.at("x-api-key"), c_SecretKey);
    EXPECT_EQ(collector.Requests().back().path, "/remote_config.json");

    // Answers that cannot be used: not an object, an error, too slow, the collector gone.
    collector.SetConfig("[\"not\", \"an object\"]", "\"v2\"");
    EXPECT_EQ(RemoteConfigFetch::Fetch(settings, tmp.Path()), RemoteConfigFetch::Outcome::FAILED);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "is damaged (expected a JSON object of key to value)"));
    collector.SetMode(Mode::ERROR_500);
    EXPECT_EQ(RemoteConfigFetch::Fetch(settings, tmp.Path()), RemoteConfigFetch::Outcome::FAILED);
    collector.SetMode(Mode::SLOW);
    CollectorSettings impatient = settings;
    impatient.timeoutMs = c_ShortTimeoutMs;
    EXPECT_EQ(RemoteConfigFetch::Fetch(impatient, tmp.Path()), RemoteConfigFetch::Outcome::FAILED);
    collector.Stop();
    EXPECT_EQ(RemoteConfigFetch::Fetch(settings, tmp.Path()), RemoteConfigFetch::Outcome::FAILED);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "the stored copy is kept"));

    // The next launch reads the stored copy.
    EXPECT_EQ(ReadText(stored), v1);
    const RemoteConfig config = RemoteConfig::Read({stored});
    EXPECT_EQ(config.Find("banned_lvl1"), "3, 7");
    for (const LogMessage& message : log.Messages())
        EXPECT_EQ(message.text.find(c_SecretKey), std::string::npos) << message.text;
}

// A collector that takes requests and never answers: the game starts with its stored configuration at once, and
// quitting abandons the request after the quit wait.
TEST_F(CollectorClientTest, StartUpAndQuitDoNotWaitOnAHangingCollector) {
    TempFolder tmp;
    TestCollector collector;
    collector.SetMode(Mode::HANG);
    { std::ofstream(tmp.Path() / RemoteConfig::c_FileName) << R"({"banned_lvl1": "2"})"; }
    LogCapture log;
    {
        ServicesWorld w(tmp.Path());
        CollectorSettings settings = QuickSettings(collector);
        settings.timeoutMs = 60000;
        settings.quitWaitSeconds = 0.05;
        ASSERT_TRUE(w.services().SetCollector(settings));
        ASSERT_TRUE(collector.WaitForRequests(1)); // the fetch is with the collector, unanswered
        ProgressAnalytics& progress = w.services().GetProgressAnalytics();
        progress.Initialize();
        EXPECT_TRUE(progress.IsRemoteConfigReady());
        EXPECT_EQ(progress.RemoteConfigString("banned_lvl1"), "2");
        w.services().GetPublisherSdk().DesignEvent("GameLaunched", 0.f);
    }
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Analytics upload: quitting with an upload in flight; it is sent "
                                                "again next launch"));
    EXPECT_EQ(collector.Requests().size(), 1u);
    EXPECT_EQ(ReadText(tmp.Path() / RemoteConfig::c_FileName), R"({"banned_lvl1": "2"})");
}

// A run keeps the configuration stored before it started, however early the fetch ends; the next run has the new.
TEST_F(CollectorClientTest, TheFetchedConfigurationIsTheNextLaunchs) {
    TempFolder tmp;
    TestCollector collector;
    collector.SetConfig(R"({"banned_lvl1": "5"})", "\"v2\"");
    const std::filesystem::path stored = tmp.Path() / RemoteConfig::c_FileName;
    std::ofstream(stored) << R"({"banned_lvl1": "2"})";
    {
        ServicesWorld w(tmp.Path());
        ASSERT_TRUE(w.services().SetCollector(QuickSettings(collector)));
        // The fetch is done once the stored copy is the new one (a bounded look, 10 ms apart).
        for (int i = 0; i < 1000 && ReadText(stored) != R"({"banned_lvl1": "5"})"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(ReadText(stored), R"({"banned_lvl1": "5"})");
        w.services().GetProgressAnalytics().Initialize();
        EXPECT_EQ(w.services().GetProgressAnalytics().RemoteConfigString("banned_lvl1"), "2");
    }
    ServicesWorld next(tmp.Path());
    next.services().GetProgressAnalytics().Initialize();
    EXPECT_EQ(next.services().GetProgressAnalytics().RemoteConfigString("banned_lvl1"), "5");
}

TEST_F(CollectorClientTest, ARefusedAddressSendsNothing) {
    TempFolder tmp;
    ServicesWorld w(tmp.Path());
    LogCapture log;
    CollectorSettings settings;
    settings.url = "http://127.0.0.1:9";
    EXPECT_FALSE(w.services().SetCollector(settings));
    EXPECT_EQ(w.services().Collector(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Analytics upload: the collector address 'http://127.0.0.1:9' is "
                                                "refused (plain http:// is refused; use https://); events stay on "
                                                "the device"));
    // A password in the address is refused, and kept out of the warning.
    settings.url = "https://studio:" + std::string(c_SecretKey) + "@collector.example.com/base";
    EXPECT_FALSE(w.services().SetCollector(settings));
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "'https://***@collector.example.com/base' is refused (the address may "
                                                "not carry a user name or password"));
    for (const LogMessage& message : log.Messages())
        EXPECT_EQ(message.text.find(c_SecretKey), std::string::npos) << message.text;
}

// The session of the events' ids: a seeded run and its replay (the same seed, the same fixed clock) write the same
// ids; other seeds, and players' runs (the real clock), differ.
TEST(EventIds, ASeededRunAndItsReplayShareTheirSessionOtherRunsNever) {
    const auto session = [](std::optional<uint32_t> seed) {
        WorldDesc desc;
        if (seed) {
            desc.seed = *seed;
            desc.fixedClockStartMs = 1704067200000 + int64_t(*seed) * 1000;
        }
        World world(desc);
        return Services::Of(world).SessionId();
    };
    EXPECT_EQ(session(7), session(7));
    EXPECT_NE(session(7), session(8));
    EXPECT_NE(session(std::nullopt), session(std::nullopt));
}
