#pragma once
// The local event log that the default analytics backends write to: one JSON object per line, in a file a
// person can read (`analytics_events.jsonl` in the data folder), e.g.
//   {"time":"2024-05-01T12:00:00.123Z","id":"5f0c2a9e81d3b7c4-1","service":"PublisherSdk","call":"DesignEvent",
//    "name":"GameLaunched","value":0.0}
// A log made with a session id gives every line an "id": the session id, "-", and the line's number in the
// session from 1, so that a collector can tell an event sent twice from two events.
// The file is opened for appending on the first line and flushed after every line, so a crash loses nothing but
// the line being written. A session starts on a fresh line: when the last one was torn (a full disk, a kill), a
// line break is written first, so the torn bytes stay one invalid line and cannot swallow the next event.
// Readers (ReadEvents) skip invalid lines and count them. A log made with a line writer instead of a file hands each
// line to it (the browser prints them to its console).
// Text that is not valid UTF-8 is written with replacement characters. When the file cannot be written, one
// warning says so and later lines are dropped: analytics never stop play.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class LocalEventLog {
public:
    /// The file name inside the data folder.
    static constexpr const char* c_FileName = "analytics_events.jsonl";

    /// Milliseconds since the Unix epoch that a line is stamped with.
    using ClockMs = std::function<int64_t()>;

    /// A log writing to `file` (created with its folder on the first line). Lines are stamped with `clock`: the
    /// World's clock, which a seeded run or a replay fixes so that two runs write the same lines; without one,
    /// the system's clock. With a `sessionId`, every line gets an id.
    explicit LocalEventLog(std::filesystem::path file, ClockMs clock = {}, std::string sessionId = {});
    /// Receives each line, without its line break.
    using LineWriter = std::function<void(const std::string& line)>;
    /// A log handing every line to `writer` (no file; Path() is empty), stamped and numbered as above.
    explicit LocalEventLog(LineWriter writer, ClockMs clock = {}, std::string sessionId = {});

    /// Appends one line: the time, the service, the call, then `fields` in their order.
    void Write(std::string_view service, std::string_view call, const nlohmann::ordered_json& fields = {});
    /// The file written to.
    const std::filesystem::path& Path() const { return m_Path; }
    /// The session id of the lines' ids; empty when lines get none.
    const std::string& SessionId() const { return m_SessionId; }

    /// What a log file holds.
    struct Contents {
        /// every valid line (a JSON object), in file order
        std::vector<nlohmann::ordered_json> events;
        /// lines that are not a JSON object (torn by a crash or a full disk), skipped
        int skippedLines = 0;
    };
    /// Reads a log file; a missing file reads as empty. Never throws.
    static Contents ReadEvents(const std::filesystem::path& file);

private:
    std::filesystem::path m_Path;
    LineWriter m_Writer;
    ClockMs m_Clock;
    std::string m_SessionId;
    int64_t m_Sequence = 0;
    std::ofstream m_File;
    bool m_Opened = false;
    bool m_Failed = false;
};

} // namespace Engine
