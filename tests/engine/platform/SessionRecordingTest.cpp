// The replay file: what is written is read back whole, and a damaged, truncated or foreign file is refused with a
// message that names the file, the line and what is wrong.

#include "engine/platform/SessionRecording.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace Engine;

// Binary mode keeps the bytes as they are on disk, since the damage cases edit exact text that a
// checksum covers.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A short session: a press, a drag, a release, a key, a resize and a slow frame.
std::filesystem::path WriteSample(const TestSupport::TempFolder& folder) {
    SessionHeader header;
    header.game = "0.1";
    header.seed = 7;
    header.clockStartMs = 1704067207007;
    header.width = 540;
    header.height = 960;
    header.scenes = {"Entry", "Level1"};
    // An option without values needs an explicit array, because empty braces would become null in
    // nlohmann json.
    header.options = {{"--autoplay", nlohmann::ordered_json::array()}, {"--levels", {"2"}}};
    header.settings = {{"LEVEL_ID", StoredSettings::Entry::Kind::INT, "3"}};
    const std::filesystem::path file = folder.Path() / "session.replay";
    SessionWriter writer(file, header);
    InputEvent down{InputEventType::POINTER_DOWN, {270.f, 192.5f}};
    // 255.75390625 is 255 + 193/256, which a float holds exactly, so the reading test can compare
    // it with ==.
    InputEvent move{InputEventType::POINTER_MOVE, {255.75390625f, 192.5f}};
    InputEvent up{InputEventType::POINTER_UP, {255.75390625f, 192.5f}};
    InputEvent key{InputEventType::KEY_DOWN, {}, "R"};
    InputEvent resize{InputEventType::RESIZE};
    resize.size = {600, 1000};
    // Has the header's frame time and no events, so the writer leaves it out of the file.
    writer.AddFrame(0, header.frameTime, {});
    writer.AddFrame(1, header.frameTime, {down});
    writer.AddFrame(2, 0.05f, {move, up});
    writer.AddFrame(3, header.frameTime, {key, resize});
    // The run counts 10 frames although the last one added is number 3. The final LEVEL_ID of 4
    // differs from the starting 3, so a reader that mixed up the two lists would be noticed.
    writer.Finish(10, {{"LEVEL_ID", StoredSettings::Entry::Kind::INT, "4"}});
    return file;
}

TEST(SessionRecording, WhatIsWrittenReadsBackExactly) {
    const TestSupport::TempFolder folder;
    std::string error;
    // The writer is local to WriteSample, so it is already destroyed when the reading starts.
    const std::optional<SessionRecording> read = SessionRecording::Read(WriteSample(folder), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->header.seed, 7u);
    EXPECT_EQ(read->header.clockStartMs, 1704067207007);
    EXPECT_EQ(read->header.scenes, (std::vector<std::string>{"Entry", "Level1"}));
    EXPECT_EQ(read->header.options.dump(), R"({"--autoplay":[],"--levels":["2"]})");
    ASSERT_EQ(read->header.settings.size(), 1u);
    EXPECT_EQ(read->header.settings[0].value, "3");
    EXPECT_EQ(read->frameCount, 10);
    ASSERT_EQ(read->frames.size(), 3u) << "a plain frame has no line";
    // The index is the place in the stored list, not the frame number: frame 0 has no line, so
    // entry 0 is frame 1.
    EXPECT_EQ(read->frames[0].frame, 1);
    EXPECT_EQ(read->frames[1].dt, 0.05f);
    ASSERT_EQ(read->frames[1].events.size(), 2u);
    EXPECT_EQ(read->frames[1].events[0].position.x, 255.75390625f) << "positions keep every bit";
    EXPECT_EQ(read->frames[2].events[0].key, "R");
    EXPECT_EQ(read->frames[2].events[1].size, glm::ivec2(600, 1000));
    EXPECT_EQ(read->finalSettings[0].value, "4");
}

// Each case turns the whole text of a good file into a damaged one and gives the part of the error
// that must follow.
TEST(SessionRecording, DamagedTruncatedAndForeignFilesAreRefusedWithTheirMessage) {
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"the end line lost", [](std::string t) { return t.substr(0, t.rfind("{\"end\"")); },
         "without its end line (it is truncated)"},
        {"cut in the middle of a line", [](std::string t) { return t.substr(0, t.rfind("{\"end\"") + 10); },
         "the line is cut short (the file is truncated)"},
        {"a changed position", [](std::string t) { return t.replace(t.find("270.0"), 5, "271.0"); },
         "line 5: the checksum does not match the lines above it (the file is damaged)"},
        {"a garbled line", [](std::string t) { return t.replace(t.find("{\"frame\":2"), 1, "#"); },
         "line 3: not a JSON object (the file is damaged)"},
        {"another format version",
         [](std::string t) { return t.replace(t.find("\"version\":1"), 11, "\"version\":9"); },
         "line 1: format version 9; this game reads version 1"},
        {"not a replay", [](std::string) { return std::string("{\"scenes\":[]}\n"); },
         "line 1: not a replay (its first line has no \"format\": \"race-replay\")"},
        {"an unknown event", [](std::string t) { return t.replace(t.find("POINTER_DOWN"), 12, "POINTER_SWIPE"); },
         "line 2: event type 'POINTER_SWIPE' is unknown"},
        {"a setting that is not its kind",
         [](std::string t) { return t.replace(t.find("\"value\":\"3\""), 11, "\"value\":\"x\""); },
         "line 1: stored setting 'LEVEL_ID' has the value 'x', which is not an int"},
        {"empty", [](std::string) { return std::string(); }, "the file is empty"},
    };
    for (const Case& c : cases) {
        // A fresh sample for each case keeps the damage of one out of the next.
        const TestSupport::TempFolder folder;
        const std::filesystem::path file = WriteSample(folder);
        const std::string damaged = c.damage(ReadAll(file));
        // The temporary stream closes at the end of this statement, so the damaged text is on disk
        // before Read opens the file. Truncating matters for the shortened cases, which would
        // otherwise keep the sample's old tail.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        std::string error;
        EXPECT_FALSE(SessionRecording::Read(file, error)) << c.what;
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // A file that cannot be opened gets its own message, distinct from the one for an empty file.
    // The fixed path allows comparing the whole text.
    EXPECT_FALSE(SessionRecording::Read("/no/such/replay", error));
    EXPECT_EQ(error, "replay '/no/such/replay': cannot be read");
}

// The first argument holds the settings as they are now, the second those of the recording; an
// empty answer means they agree.
TEST(SessionRecording, SettingsDifferenceNamesTheFirstKeyThatDiffers) {
    using Kind = StoredSettings::Entry::Kind;
    const std::vector<StoredSettings::Entry> recorded = {{"Currency", Kind::INT, "5"}, {"LEVEL_ID", Kind::INT, "2"}};
    EXPECT_EQ(SettingsDifference(recorded, recorded), "");
    // Currency matches and is passed over, so the answer names LEVEL_ID with both values and their
    // kinds.
    EXPECT_EQ(SettingsDifference({{"Currency", Kind::INT, "5"}, {"LEVEL_ID", Kind::INT, "1"}}, recorded),
              "'LEVEL_ID' is 1 (int), recorded 2 (int)");
    EXPECT_EQ(SettingsDifference({{"Currency", Kind::INT, "5"}}, recorded), "'LEVEL_ID' is missing, recorded 2 (int)");
    // Every recorded key matches here, so the difference is found only by also looking for keys
    // the recording lacks.
    EXPECT_EQ(SettingsDifference({{"Currency", Kind::INT, "5"}, {"LEVEL_ID", Kind::INT, "2"}, {"x", Kind::FLOAT, "1"}},
                                 recorded),
              "'x' is 1 (float), not recorded");
}

} // namespace
