// A recorded session plays again exactly: the autoplay pilot plays two levels through input alone (PLAY, drags, the
// win, CONTINUE, the next level), the session is recorded, and its replay, with a pilot that only watches, writes
// the same summary lines, the same analytics event log and the same stored settings. A replay that does not fit this
// game (another version, another scene list, a data folder in use) is refused before anything plays.

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/settings/StoredSettings.h"
#include "game/autoplay/AutoPilot.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Engine::Application;
using Engine::ApplicationDesc;
using Engine::SessionRecording;

// Sets how many levels the pilot plays and how many summary lines are expected. The recorded
// --levels option repeats the number as text, so the two change together.
constexpr int c_Levels = 2;

// What one run leaves behind. The status stays -1 until Run has returned.
struct Session {
    int status = -1;
    std::string summary;
};

// The common base for recording and replaying. The version ends up in the recording and is
// compared on replay, so both sides have to come from here; the data folder is the caller's
// choice.
ApplicationDesc Headless(const std::filesystem::path& data) {
    ApplicationDesc desc;
    desc.headless = true;
    desc.version = "test";
    desc.dataFolder = data;
    desc.contentRoot = std::filesystem::path(RACE_SOURCE_DIR) / "content";
    return desc;
}

// Takes the description by value because it adds its own frame hook. With observeOnly the pilot
// only watches and the input has to come from the recording.
Session Play(ApplicationDesc desc, bool observeOnly) {
    std::ostringstream summary;
    AutoPilot::Options options;
    options.levels = c_Levels;
    options.observeOnly = observeOnly;
    // The hook is stored in a copyable function object, so the pilot is held by a shared pointer
    // that copies of the hook can share.
    auto pilot = std::make_shared<AutoPilot>(options, summary);
    desc.beforeFrame = [pilot](Engine::World& world) { pilot->BeforeFrame(world); };
    Session session;
    session.status = Application(desc).Run();
    // Read only after Run has returned, when the pilot has written its last line.
    session.summary = summary.str();
    return session;
}

// Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
// cannot be opened gives an empty string, so callers also look for some expected content.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Flattens the settings into key=value lines, so two folders compare as plain strings and a
// mismatch prints readably.
std::string SettingsOf(const std::filesystem::path& folder) {
    std::string out;
    for (const Engine::StoredSettings::Entry& e : Engine::StoredSettings::ReadCopy(folder)->All())
        out += e.key + "=" + e.value + "\n";
    return out;
}

// Records one session for the whole suite, as playing two levels is the slow part. The tests share
// the folder and the recorded result and must leave both unchanged.
class SessionReplay : public ::testing::Test {
protected:
    // The recording file lies beside the data folder, not in it, so the data folder holds just
    // what the game wrote.
    static void SetUpTestSuite() {
        s_Folder = std::make_unique<TestSupport::TempFolder>("recorded");
        ApplicationDesc desc = Headless(s_Folder->Path() / "data");
        desc.seed = 11;
        desc.recordTo = s_Folder->Path() / "session.replay";
        desc.recordOptions = {{"--autoplay", nlohmann::ordered_json::array()}, {"--levels", {"2"}}};
        s_Recorded = Play(desc, false);
    }
    static void TearDownTestSuite() { s_Folder.reset(); }

    // Reads the file anew for each caller. A failed read is reported with EXPECT, since ASSERT
    // cannot be used in a function that returns a value; callers assert on the null pointer.
    static std::shared_ptr<const SessionRecording> Recording() {
        std::string error;
        std::optional<SessionRecording> read = SessionRecording::Read(s_Folder->Path() / "session.replay", error);
        EXPECT_TRUE(read) << error;
        return read ? std::make_shared<const SessionRecording>(std::move(*read)) : nullptr;
    }

    static inline std::unique_ptr<TestSupport::TempFolder> s_Folder;
    static inline Session s_Recorded;
};

TEST_F(SessionReplay, ReplaysToTheSameSummaryEventLogAndSettings) {
    // The recorded run is checked first: if it had failed, a replay equal to it would prove
    // nothing.
    ASSERT_EQ(s_Recorded.status, Application::c_ExitOk);
    // Each level writes one line, so the newlines count the levels played.
    ASSERT_EQ(std::count(s_Recorded.summary.begin(), s_Recorded.summary.end(), '\n'), c_Levels) << s_Recorded.summary;
    for (const char* level : {"level=1 result=SUCCESS", "level=2 result=SUCCESS"})
        ASSERT_NE(s_Recorded.summary.find(level), std::string::npos) << s_Recorded.summary;
    const std::shared_ptr<const SessionRecording> recording = Recording();
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->header.seed, 11u);
    EXPECT_EQ(recording->header.settings.size(), 0u) << "recorded from a fresh data folder";

    const TestSupport::TempFolder replayed("replayed");
    // No seed is set here; the replay has to take it from the recording to reach the same results.
    ApplicationDesc desc = Headless(replayed.Path());
    desc.replay = recording;
    Engine::LogCapture log;
    const Session replay = Play(desc, true);
    ASSERT_EQ(replay.status, Application::c_ExitOk);
    EXPECT_EQ(replay.summary, s_Recorded.summary);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::INFO, "the stored settings end as recorded"));

    const std::string recordedLog = ReadAll(s_Folder->Path() / "data/analytics_events.jsonl");
    // Shows that the log has real content, so the equality below cannot pass on two empty files.
    EXPECT_NE(recordedLog.find("Level_Passed"), std::string::npos);
    EXPECT_EQ(ReadAll(replayed.Path() / "analytics_events.jsonl"), recordedLog);
    EXPECT_EQ(SettingsOf(replayed.Path()), SettingsOf(s_Folder->Path() / "data"));
    EXPECT_NE(SettingsOf(replayed.Path()).find("LEVEL_ID=2"), std::string::npos);
}

TEST_F(SessionReplay, AReplayThatDoesNotFitIsRefusedBeforeAnythingPlays) {
    const std::shared_ptr<const SessionRecording> recording = Recording();
    ASSERT_TRUE(recording);
    struct Case {
        const char* what;
        // Spoils either the copied recording or the description, one thing per row, so the refusal
        // can have only that cause.
        std::function<void(SessionRecording&, ApplicationDesc&)> change;
        // A fragment of the expected error: the full text may continue with more scenes or begin
        // with a folder path that differs between runs.
        const char* message;
    };
    const Case cases[] = {
        {"another version", [](SessionRecording&, ApplicationDesc& d) { d.version = "0.2"; },
         "Replay: it was recorded by version 'test', this is version '0.2'; nothing is played"},
        {"another scene list", [](SessionRecording& r, ApplicationDesc&) { r.header.scenes.pop_back(); },
         "Replay: it was made for the scenes [Entry, Level1, "},
        {"a data folder in use",
         [](SessionRecording&, ApplicationDesc& d) { d.dataFolder = s_Folder->Path() / "data"; },
         "is in use (it has settings.db); a replay starts in a fresh one"},
    };
    for (const Case& c : cases) {
        const TestSupport::TempFolder data("refused");
        ApplicationDesc desc = Headless(data.Path());
        // Works on a copy, because each row needs the untouched recording as its starting point.
        auto changed = std::make_shared<SessionRecording>(*recording);
        c.change(*changed, desc);
        desc.replay = changed;
        Engine::LogCapture log;
        const Session replay = Play(desc, true);
        EXPECT_EQ(replay.status, Application::c_ExitFailed) << c.what;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::ERROR, c.message)) << c.what;
        EXPECT_EQ(replay.summary, "") << c.what << ": nothing played";
    }

    // A session that plays out otherwise than recorded (here: its recorded end changed) fails the run.
    auto drifted = std::make_shared<SessionRecording>(*recording);
    // Only the expected end is altered. Header and input still fit, so the session plays through
    // and the mismatch shows at the end, when the game has stored 2 and the recording claims 5.
    for (Engine::StoredSettings::Entry& e : drifted->finalSettings)
        if (e.key == "LEVEL_ID") e.value = "5";
    const TestSupport::TempFolder data("drifted");
    ApplicationDesc desc = Headless(data.Path());
    desc.replay = drifted;
    Engine::LogCapture log;
    EXPECT_EQ(Play(desc, true).status, Application::c_ExitFailed);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::ERROR,
                             "Replay: the session did not end as recorded: stored setting 'LEVEL_ID' is 2 (int), "
                             "recorded 5 (int)"));
}

} // namespace
