#include "engine/services/Services.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ContentFiles.h"
#include "engine/services/LocalEventAnalytics.h"
#include "engine/services/LocalEventLog.h"
#include "engine/services/LocalProgressAnalytics.h"
#include "engine/services/LocalPublisherSdk.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/SdlHaptics.h"
#include "engine/settings/StoredSettings.h"

namespace Engine {

Services::Services(World& world) : Module(world) {}

Services::~Services() = default;

Services& Services::Of(World& world) { return world.GetModule<Services>(); }

void Services::SetDataFolder(std::filesystem::path folder) {
    if (m_DefaultsMade)
        Log::Warning("Services: the data folder changed to '{}' after default services were made; they keep the old "
                     "one",
                     folder.string());
    m_DataFolder = std::move(folder);
}

const std::filesystem::path& Services::DataFolder() {
    // The World's data folder (the app passes the player's); a World made without one (tests) writes its
    // event log under the system's temporary folder, never into a player's data.
    if (m_DataFolder.empty()) m_DataFolder = m_World.Desc().dataFolder;
    if (m_DataFolder.empty()) m_DataFolder = std::filesystem::temp_directory_path() / "race-untitled-data";
    return m_DataFolder;
}

std::shared_ptr<LocalEventLog> Services::EventLog() {
    if (!m_EventLog) {
        // The World's clock: fixed in seeded runs and replays, so that they write the same lines.
        World& world = m_World;
        LocalEventLog::ClockMs clock = [&world] { return world.Clock().NowMs(); };
        m_EventLog = m_EventLogWriter
                         ? std::make_shared<LocalEventLog>(m_EventLogWriter, std::move(clock))
                         : std::make_shared<LocalEventLog>(DataFolder() / LocalEventLog::c_FileName, std::move(clock));
    }
    m_DefaultsMade = true;
    return m_EventLog;
}

Haptics& Services::GetHaptics() {
    if (!m_Haptics) m_Haptics = std::make_shared<SdlHaptics>();
    return *m_Haptics;
}

ProgressAnalytics& Services::GetProgressAnalytics() {
    if (!m_Progress) {
        std::filesystem::path content = m_World.Desc().contentRoot;
        if (content.empty()) content = DefaultContentRoot();
        m_Progress = std::make_shared<LocalProgressAnalytics>(
            EventLog(), std::vector<std::filesystem::path>{DataFolder() / RemoteConfig::c_FileName,
                                                           content / "resources" / RemoteConfig::c_FileName});
    }
    return *m_Progress;
}

PublisherSdk& Services::GetPublisherSdk() {
    if (!m_Publisher) m_Publisher = std::make_shared<LocalPublisherSdk>(EventLog());
    return *m_Publisher;
}

EventAnalytics& Services::GetEventAnalytics() {
    if (!m_Events) m_Events = std::make_shared<LocalEventAnalytics>(EventLog());
    return *m_Events;
}

} // namespace Engine
