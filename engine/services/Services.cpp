#include "engine/services/Services.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/ContentFiles.h"
#include "engine/services/CollectorClient.h"
#include "engine/services/HttpClient.h"
#include "engine/services/LocalEventAnalytics.h"
#include "engine/services/LocalEventLog.h"
#include "engine/services/LocalProgressAnalytics.h"
#include "engine/services/LocalPublisherSdk.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/SdlHaptics.h"
#include "engine/settings/StoredSettings.h"

#include <random>

namespace Engine {

Services::Services(World& world) : Module(world) {}

Services::~Services() {
    if (m_Collector) m_Collector->Stop();
}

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

const std::string& Services::SessionId() {
    if (m_SessionId.empty()) {
        // Drawn once per World from the engine's clock and the system's entropy: two phones, or two runs with the
        // same seed (whose clock is fixed), must never share a session, or the collector would drop one's events
        // as the other's. Nothing of play depends on it.
        std::random_device entropy;
        Random random(static_cast<uint32_t>(m_World.Clock().NowMs()) ^ entropy());
        const uint32_t high = random.NextU32(), low = random.NextU32() ^ entropy();
        m_SessionId = fmt::format("{:08x}{:08x}", high, low);
    }
    return m_SessionId;
}

bool Services::SetCollector(const CollectorSettings& settings) {
    if (m_Collector) {
        Log::Warning("Services: the collector is set once per run; '{}' is ignored",
                     HttpClient::Redacted(settings.url));
        return false;
    }
    if (!HttpClient::Available()) {
        Log::Warning("Analytics upload: this build has no network; events stay on the device");
        return false;
    }
    if (const std::string why = HttpClient::CheckUrl(settings.url, settings.allowLocalHttp); !why.empty()) {
        Log::Warning("Analytics upload: the collector address '{}' is refused ({}); events stay on the device",
                     HttpClient::Redacted(settings.url), why);
        return false;
    }
    Log::Info("Analytics upload: events go to the collector at '{}'{}", settings.url,
              settings.apiKey.empty() ? " (no key)" : " (key set)");
    // The configuration this run uses is the one stored before it: read it before the fetch can replace it.
    if (auto* local = dynamic_cast<LocalProgressAnalytics*>(&GetProgressAnalytics())) local->ReadConfig();
    m_Collector = std::make_unique<CollectorClient>(DataFolder() / LocalEventLog::c_FileName, DataFolder(), settings);
    m_Collector->Start();
    m_DefaultsMade = true;
    return true;
}

std::shared_ptr<LocalEventLog> Services::EventLog() {
    if (!m_EventLog)
        m_EventLog = std::make_shared<LocalEventLog>(DataFolder() / LocalEventLog::c_FileName, SessionId());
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
