#pragma once
// Logging in three levels (information, warning, error) over spdlog.
// Messages are kept exactly as written so that tests can read them back through a LogCapture.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { INFO, WARNING, ERROR };

/// One logged message, as the code wrote it.
struct LogMessage {
    LogLevel level;
    std::string text;
};

namespace Log {
/// Writes one message at the given level to the console and to every live LogCapture.
void Write(LogLevel level, std::string_view text);
/// Silences console output (captures still receive messages); used by benchmarks.
void SetConsoleEnabled(bool enabled);
/// True while messages also go to the console.
bool ConsoleEnabled();

template <class... Args> void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::INFO, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::WARNING, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::ERROR, fmt::format(f, std::forward<Args>(args)...));
}
} // namespace Log

/// Records every message logged while it is alive (a test sink). Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// All messages seen so far, oldest first.
    const std::vector<LogMessage>& Messages() const { return m_Messages; }
    /// True when some message at `level` contains `part`.
    bool Contains(LogLevel level, std::string_view part) const;
    /// True when some message of any level contains `part`.
    bool Contains(std::string_view part) const;
    /// Number of messages at `level`.
    int Count(LogLevel level) const;
    void Clear() { m_Messages.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogMessage> m_Messages;
};

} // namespace Engine
