/*
 * Appends one JSON object per line to a file, or hands the line to a writer function, and reads
 * such a file back. The file is opened on the first Write, which also ends a torn last line. Once
 * opening or writing has failed, m_Failed makes later calls return at once.
 */
#include "engine/services/LocalEventLog.h"

#include "engine/core/Log.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace Engine {
namespace {

/// UTC time with milliseconds, "2024-05-01T12:00:00.123Z": readable, and sorts as text.
std::string TimeText(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    // gmtime_r fills the local struct instead of a shared one. For 1500 ms, seconds is 1 and the
    // text ends in "01.500Z".
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

int64_t SystemNowMs() {
    const auto now = std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

} // namespace

// An empty clock is replaced by the system's, so Write can call m_Clock without a check.
LocalEventLog::LocalEventLog(std::filesystem::path file, ClockMs clock, std::string sessionId)
    : m_Path(std::move(file)), m_Clock(clock ? std::move(clock) : ClockMs(SystemNowMs)),
      m_SessionId(std::move(sessionId)) {}

LocalEventLog::LocalEventLog(LineWriter writer, ClockMs clock, std::string sessionId)
    : m_Writer(std::move(writer)), m_Clock(clock ? std::move(clock) : ClockMs(SystemNowMs)),
      m_SessionId(std::move(sessionId)) {}

void LocalEventLog::Write(std::string_view service, std::string_view call, const nlohmann::ordered_json& fields) {
    if (m_Failed) return;
    if (!m_Writer && !m_Opened) {
        m_Opened = true;
        std::error_code ec;
        if (m_Path.has_parent_path()) std::filesystem::create_directories(m_Path.parent_path(), ec);
        // Does the file end in the middle of a line (a torn last line)?
        bool torn = false;
        // The size is tested first because an empty file has no last byte to step back to.
        if (std::ifstream last(m_Path, std::ios::binary | std::ios::ate); last && last.tellg() > 0) {
            last.seekg(-1, std::ios::end);
            torn = last.get() != '\n';
        }
        m_File.open(m_Path, std::ios::app | std::ios::binary);
        if (!m_File) {
            m_Failed = true;
            Log::Warning("Analytics: cannot write the event log '{}'; events are not kept", m_Path.string());
            return;
        }
        // Without this break the first new event would join the torn text, and both would be
        // unreadable as one line.
        if (torn) m_File << '\n';
    }
    nlohmann::ordered_json line;
    line["time"] = TimeText(m_Clock());
    // Session id and running number, such as "s-7"; EventUploader passes this id on to the
    // collector.
    if (!m_SessionId.empty()) line["id"] = m_SessionId + "-" + std::to_string(++m_Sequence);
    line["service"] = std::string(service);
    line["call"] = std::string(call);
    // The fields come last, so one with the name of an entry above replaces its value.
    if (fields.is_object())
        for (const auto& [key, value] : fields.items())
            line[key] = value;
    // dump escapes newlines inside text, so one event stays one line; invalid UTF-8 is replaced
    // instead of throwing.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (m_Writer) {
        m_Writer(text);
        return;
    }
    m_File << text << '\n';
    // Hands the line to the system at once, so a kill of the game does not lose it, and lets the
    // check below see a write error.
    m_File.flush();
    if (!m_File) {
        m_Failed = true;
        Log::Warning("Analytics: writing the event log '{}' failed; events are not kept", m_Path.string());
    }
}

LocalEventLog::Contents LocalEventLog::ReadEvents(const std::filesystem::path& file) {
    Contents contents;
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened ends the loop at once and gives empty contents.
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue; // the break a session writes after a torn line, or a hand edit
        nlohmann::ordered_json event = nlohmann::ordered_json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (event.is_object())
            contents.events.push_back(std::move(event));
        else
            ++contents.skippedLines;
    }
    return contents;
}

} // namespace Engine
