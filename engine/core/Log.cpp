/*
 * Fans each message out to the live captures and, unless silenced, to a coloured stderr logger.
 * All of it goes through one process-wide state whose mutex is held for the whole write; captures
 * add themselves to its list when constructed and leave it when destroyed.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    bool consoleEnabled = true;
    std::shared_ptr<spdlog::logger> console;

    LogState() {
        console = spdlog::stderr_color_mt("race");
        console->set_pattern("%^[%l]%$ %v");
    }
};

LogState& State() {
    // Built on first use, so logging works even during static initialisation, and only once, as
    // spdlog refuses a second logger of the same name.
    static LogState state;
    return state;
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Captures come before the console check, so silencing the console does not affect them.
    for (LogCapture* capture : s.captures)
        capture->m_Messages.push_back({level, std::string(text)});
    if (!s.consoleEnabled) return;
    switch (level) {
    case LogLevel::INFO:
        s.console->info(text);
        break;
    case LogLevel::WARNING:
        s.console->warn(text);
        break;
    case LogLevel::ERROR:
        s.console->error(text);
        break;
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

bool Log::ConsoleEnabled() {
    std::lock_guard lock(State().mutex);
    return State().consoleEnabled;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Leaving under the lock keeps a Write on another thread from reaching a capture that is being
    // destroyed.
    std::lock_guard lock(State().mutex);
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view part) const {
    return std::any_of(m_Messages.begin(), m_Messages.end(),
                       [&](const LogMessage& m) { return m.level == level && m.text.find(part) != std::string::npos; });
}

bool LogCapture::Contains(std::string_view part) const {
    return std::any_of(m_Messages.begin(), m_Messages.end(),
                       [&](const LogMessage& m) { return m.text.find(part) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(m_Messages.begin(), m_Messages.end(), [&](const LogMessage& m) { return m.level == level; }));
}

} // namespace Engine
