#pragma once
// The default ProgressAnalytics: progression events go to the local event log; the remote configuration is
// read from local files (see RemoteConfig) when the service is initialised, and is ready from then on. A collector
// that fetches a new copy into those files has it read first (ReadConfig), so a run keeps the copy stored before it
// started, whenever the fetch ends, and the fetched copy is the next run's.

#include "engine/services/LocalEventLog.h"
#include "engine/services/ProgressAnalytics.h"
#include "engine/services/RemoteConfig.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Engine {

class LocalProgressAnalytics final : public ProgressAnalytics {
public:
    /// Writes to `log`; reads the remote configuration from the first usable of `configFiles`.
    LocalProgressAnalytics(std::shared_ptr<LocalEventLog> log, std::vector<std::filesystem::path> configFiles);

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, std::string_view part1, std::string_view part2) override;
    bool IsRemoteConfigReady() const override { return m_Ready; }
    std::optional<std::string> RemoteConfigString(std::string_view key) const override;

    /// Reads the configuration files now, if they were not read yet; Initialize then uses what was read.
    void ReadConfig();
    /// The configuration read by Initialize (empty before).
    const RemoteConfig& Config() const { return m_Config; }

private:
    std::shared_ptr<LocalEventLog> m_Log;
    std::vector<std::filesystem::path> m_ConfigFiles;
    RemoteConfig m_Config;
    bool m_ConfigRead = false;
    bool m_Initialized = false;
    bool m_Ready = false;
};

} // namespace Engine
