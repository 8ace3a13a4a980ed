#pragma once
// The platform services of one World: haptics and the three analytics services (ProgressAnalytics with the
// remote configuration, PublisherSdk, EventAnalytics). They live in the World as a module, so nothing outlives
// the World that uses it and tests that make and drop Worlds never share a stale instance.
//
// How game code reaches them (these are the "shared instances"):
//   Engine::Services::Of(GetWorld()).GetHaptics().Success();
//   Engine::Services::Of(GetWorld()).GetPublisherSdk().DesignEvent("GameLaunched", 0.f);
//
// Each service has a working default, made on first use: SdlHaptics, and local analytics that write the event
// log `analytics_events.jsonl` in the data folder and read `remote_config.json` from the data folder, falling
// back to the shipped `<content>/resources/remote_config.json`. The app sets the data folder before the first
// use; without it the World's data folder is used (WorldDesc::dataFolder), or a temporary folder when that is empty.
// With a collector (SetCollector), a CollectorClient sends the event log's lines to it on a thread of its own and
// fetches the remote configuration for the next launch; the Services end it (a short, bounded wait) when the World
// goes. Every line of the event log carries an id made of this World's session id and its number.
// Tests install recording fakes with Set*() (see engine/services/testing/RecordingServices.h); installing
// nullptr goes back to the default.

#include "engine/core/Module.h"
#include "engine/services/CollectorSettings.h"
#include "engine/services/EventAnalytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/ProgressAnalytics.h"
#include "engine/services/PublisherSdk.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class CollectorClient;
class LocalEventLog;

class Services final : public Module {
public:
    explicit Services(World& world);
    ~Services() override;

    /// The services of `world` (made on first use).
    static Services& Of(World& world);

    /// Where the default backends keep their files; set it before their first use (later, it only reaches
    /// defaults not made yet, with a warning).
    void SetDataFolder(std::filesystem::path folder);
    /// The data folder in use (the World's unless set).
    const std::filesystem::path& DataFolder();

    /// Sends the event log to the collector `settings` name, from now until the World goes. A bad address (see
    /// HttpClient::CheckUrl) is refused with one warning and nothing is sent. Once per World; false when refused.
    bool SetCollector(const CollectorSettings& settings);
    /// The collector link; nullptr without one.
    const CollectorClient* Collector() const { return m_Collector.get(); }
    /// The session id of this World's event lines (made on first use: 16 hex digits).
    const std::string& SessionId();

    /// The haptics backend (SdlHaptics unless one was installed).
    Haptics& GetHaptics();
    /// The progression analytics and remote configuration (LocalProgressAnalytics unless one was installed).
    ProgressAnalytics& GetProgressAnalytics();
    /// The publisher's analytics (LocalPublisherSdk unless one was installed).
    PublisherSdk& GetPublisherSdk();
    /// The event analytics (LocalEventAnalytics unless one was installed).
    EventAnalytics& GetEventAnalytics();

    /// Appends one line to the local event log only, whatever backends are installed: a record for the studio's
    /// own tools that no analytics service receives (e.g. the end of a race with its time and place). The line's
    /// service is "Local".
    void WriteLocalRecord(std::string_view call, const nlohmann::ordered_json& fields = {});
    /// Hands the default analytics backends' event lines to `writer` instead of `analytics_events.jsonl` in the
    /// data folder (empty: the file again); set it before their first use, as a platform does that keeps its log
    /// elsewhere (the browser's console). The lines are stamped by the World's clock as the file's are.
    void SetEventLogWriter(std::function<void(const std::string& line)> writer) {
        m_EventLogWriter = std::move(writer);
    }

    /// Installs a backend (nullptr: the default again, made on next use).
    void SetHaptics(std::shared_ptr<Haptics> haptics) { m_Haptics = std::move(haptics); }
    void SetProgressAnalytics(std::shared_ptr<ProgressAnalytics> service) { m_Progress = std::move(service); }
    void SetPublisherSdk(std::shared_ptr<PublisherSdk> service) { m_Publisher = std::move(service); }
    void SetEventAnalytics(std::shared_ptr<EventAnalytics> service) { m_Events = std::move(service); }

private:
    /// The event log shared by the default analytics backends.
    std::shared_ptr<LocalEventLog> EventLog();

    std::filesystem::path m_DataFolder;
    bool m_DefaultsMade = false;
    std::shared_ptr<LocalEventLog> m_EventLog;
    std::function<void(const std::string& line)> m_EventLogWriter;
    std::shared_ptr<Haptics> m_Haptics;
    std::shared_ptr<ProgressAnalytics> m_Progress;
    std::shared_ptr<PublisherSdk> m_Publisher;
    std::shared_ptr<EventAnalytics> m_Events;
    std::string m_SessionId;
    // Last, so it goes first: its last round reads the log the services wrote.
    std::unique_ptr<CollectorClient> m_Collector;
};

} // namespace Engine
