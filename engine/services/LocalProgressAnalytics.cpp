/*
 * Turns each progression call into one line of the shared event log and answers configuration
 * lookups from a copy held in memory. Initialize loads that copy unless ReadConfig has already
 * run, and lookups give nothing until Initialize has finished.
 */
#include "engine/services/LocalProgressAnalytics.h"

namespace Engine {

LocalProgressAnalytics::LocalProgressAnalytics(std::shared_ptr<LocalEventLog> log,
                                               std::vector<std::filesystem::path> configFiles)
    : m_Log(std::move(log)), m_ConfigFiles(std::move(configFiles)) {}

void LocalProgressAnalytics::Initialize() {
    // The game manager and Remote both initialise the service, once per scene: only the first call counts.
    if (m_Initialized) return;
    m_Initialized = true;
    m_Log->Write("ProgressAnalytics", "Initialize");
    ReadConfig();
    m_Ready = true;
}

void LocalProgressAnalytics::ReadConfig() {
    // Kept apart from m_Initialized, so the files can be read early without logging the start or
    // becoming ready. They are read once, even when none was usable.
    if (m_ConfigRead) return;
    m_ConfigRead = true;
    m_Config = RemoteConfig::Read(m_ConfigFiles);
}

void LocalProgressAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view part1,
                                              std::string_view part2) {
    m_Log->Write("ProgressAnalytics", "ProgressionEvent",
                 {{"status", ProgressionStatusName(status)},
                  {"statusCode", static_cast<int>(status)},
                  {"part1", std::string(part1)},
                  {"part2", std::string(part2)}});
}

std::optional<std::string> LocalProgressAnalytics::RemoteConfigString(std::string_view key) const {
    // Values loaded early by ReadConfig stay hidden until Initialize, in step with
    // IsRemoteConfigReady.
    if (!m_Ready) return std::nullopt;
    return m_Config.Find(key);
}

} // namespace Engine
