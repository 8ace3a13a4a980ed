#pragma once
// A recorded session: what a run needs to play again exactly (the game's version, the seed and the fixed clock's
// start, the screen size and frame time, the scene list, the command-line options that shaped the run, the stored
// settings and remote configuration at the start) and every input event with the frame it arrived in and that
// frame's time. The file is JSON Lines, one header line, one line per frame that differs from a plain frame, and an
// end line with the frame count, the stored settings at the end and a checksum of everything above it; the format
// is in docs/replays.md.
//
// Sections: the recording · writing · reading

#include "engine/platform/InputEvent.h"
#include "engine/settings/StoredSettings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// -- the recording -----------------------------------------------------------------------------------------------

struct SessionHeader {
    /// the game's version: a replay only plays on the version that recorded it
    std::string game;
    /// the World's seed
    uint32_t seed = 0;
    /// ms since the Unix epoch: the fixed clock's reading at world time 0
    int64_t clockStartMs = 0;
    /// pixels: the screen size at the start
    int width = 0;
    int height = 0;
    /// seconds: the frame time of a frame that has no line of its own
    float frameTime = 1.f / 60.f;
    /// the build list's scenes, then the samples
    std::vector<std::string> scenes;
    /// the command-line options that shaped the run: name → the values given (empty for a flag)
    nlohmann::ordered_json options = nlohmann::ordered_json::object();
    /// the stored settings at the start, sorted by key
    std::vector<StoredSettings::Entry> settings;
    /// the data folder's remote configuration file at the start, when there was one
    std::optional<std::string> remoteConfig;
};

struct RecordedFrame {
    /// 0-based number of the frame
    int64_t frame = 0;
    /// seconds the World stepped by
    float dt = 0.f;
    /// what reached the input before the step, in order (RESIZE included; QUIT never)
    std::vector<InputEvent> events;
};

struct SessionRecording {
    /// The file format's version this build writes and reads.
    static constexpr int c_FormatVersion = 1;
    /// The first line's "format" value.
    static constexpr const char* c_FormatName = "race-replay";

    SessionHeader header;
    /// only the frames with events or their own frame time, in order
    std::vector<RecordedFrame> frames;
    /// frames the session ran
    int64_t frameCount = 0;
    /// the stored settings at the end, sorted by key
    std::vector<StoredSettings::Entry> finalSettings;

    /// Reads a recording; nothing, with the reason in `error` (naming the file and the line), when the file is
    /// missing, damaged, truncated or of another format version.
    static std::optional<SessionRecording> Read(const std::filesystem::path& file, std::string& error);
};

/// Every stored setting of `settings`, sorted by key (the form a recording keeps them in).
std::vector<StoredSettings::Entry> SortedSettings(const StoredSettings& settings);
/// The first difference between two lists of stored settings ("'Currency' is 10, recorded 5"); empty when equal.
std::string SettingsDifference(const std::vector<StoredSettings::Entry>& now,
                               const std::vector<StoredSettings::Entry>& recorded);

// -- writing -----------------------------------------------------------------------------------------------------

/// Writes a recording as the session runs: the header at once, a line per frame as it goes, the end line last. A
/// run that dies on the way leaves a file without its end line, which reading refuses as truncated.
class SessionWriter {
public:
    /// Opens `file` and writes the header; Ok() is false (one error logged) when the file cannot be written.
    SessionWriter(std::filesystem::path file, const SessionHeader& header);
    bool Ok() const { return m_Ok; }
    /// The frame just about to run: `events` reached the input, then the World steps by `dt` seconds.
    void AddFrame(int64_t frame, float dt, const std::vector<InputEvent>& events);
    /// Writes the end line (`frameCount` frames, the settings at the end) and closes the file.
    void Finish(int64_t frameCount, const std::vector<StoredSettings::Entry>& finalSettings);
    const std::filesystem::path& Path() const { return m_Path; }

private:
    void WriteLine(const nlohmann::ordered_json& line);

    std::filesystem::path m_Path;
    std::ofstream m_File;
    float m_FrameTime;
    uint64_t m_Checksum;
    bool m_Ok = true;
};

} // namespace Engine
