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
        const WorldDesc& desc = m_World.Desc();
        uint32_t seed = 0;
        if (desc.fixedClockStartMs) {
            // A seeded run or a replay: its session follows from the seed and the fixed clock, so that a replay
            // writes the same lines (ids included) as its recording; nothing else about the run is drawn from it.
            const auto start = static_cast<uint64_t>(*desc.fixedClockStartMs);
            seed = desc.seed ^ static_cast<uint32_t>(start) ^ static_cast<uint32_t>(start >> 32) ^ 0x5e55105u;
        } else {
            // A player's run: two phones starting in the same millisecond must still differ, or the collector
            // would drop one's events as the other's; so the system's entropy joins the engine's clock.
            std::random_device entropy;
            seed = static_cast<uint32_t>(m_World.Clock().NowMs()) ^ entropy();
        }
        Random random(seed);
        const uint32_t high = random.NextU32(), low = random.NextU32();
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
    if (!m_EventLog) {
        // The World's clock: fixed in seeded runs and replays, so that they write the same lines.
        World& world = m_World;
        LocalEventLog::ClockMs clock = [&world] { return world.Clock().NowMs(); };
        m_EventLog = m_EventLogWriter ? std::make_shared<LocalEventLog>(m_EventLogWriter, std::move(clock), SessionId())
                                      : std::make_shared<LocalEventLog>(DataFolder() / LocalEventLog::c_FileName,
                                                                        std::move(clock), SessionId());
    }
    m_DefaultsMade = true;
    return m_EventLog;
}

void Services::WriteLocalRecord(std::string_view call, const nlohmann::ordered_json& fields) {
    EventLog()->Write("Local", call, fields);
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
