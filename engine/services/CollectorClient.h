#pragma once
// The game's link to the analytics collector, on a thread of its own: it fetches the remote configuration once
// (RemoteConfigFetch), then sends the event log's new lines (EventUploader) as they come, waiting between rounds
// (CollectorSettings::pollSeconds, or the retry delay after a failure). Nothing here runs on a frame.
//
// Start() only starts the thread, so start-up never waits on the network. Stop() (also the destructor) asks for
// one last round of what is new, waits for it at most CollectorSettings::quitWaitSeconds, then abandons the request
// in flight (it is sent again next launch) and joins the thread, which ends within libcurl's progress interval.

#include "engine/services/CollectorSettings.h"
#include "engine/services/EventUploader.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace Engine {

class CollectorClient {
public:
    /// Sends `logFile` and fetches into `dataFolder` as `settings` say; nothing starts until Start().
    CollectorClient(std::filesystem::path logFile, std::filesystem::path dataFolder, CollectorSettings settings);
    ~CollectorClient();
    CollectorClient(const CollectorClient&) = delete;
    CollectorClient& operator=(const CollectorClient&) = delete;

    /// Starts the thread (once).
    void Start();
    /// Ends the thread (see the top of the file); later calls do nothing.
    void Stop();

    const EventUploader& Uploader() const { return m_Uploader; }
    const CollectorSettings& Settings() const { return m_Settings; }

private:
    void Run();
    /// Waits up to `seconds`, or until stopped.
    void Sleep(double seconds);

    CollectorSettings m_Settings;
    std::filesystem::path m_DataFolder;
    EventUploader m_Uploader;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Finished = false;
    /// quit asked: one last round, then end
    std::atomic<bool> m_Stopping{false};
    /// the quit wait is over: abandon the request in flight
    std::atomic<bool> m_Abort{false};
};

} // namespace Engine
