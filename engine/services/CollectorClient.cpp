#include "engine/services/CollectorClient.h"

#include "engine/core/Log.h"
#include "engine/services/RemoteConfigFetch.h"

#include <chrono>

namespace Engine {

CollectorClient::CollectorClient(std::filesystem::path logFile, std::filesystem::path dataFolder,
                                 CollectorSettings settings)
    : m_Settings(settings), m_DataFolder(std::move(dataFolder)), m_Uploader(std::move(logFile), std::move(settings)) {}

CollectorClient::~CollectorClient() { Stop(); }

void CollectorClient::Start() {
    if (m_Thread.joinable() || m_Stopping) return;
    m_Thread = std::thread([this] { Run(); });
}

void CollectorClient::Stop() {
    if (!m_Thread.joinable()) return;
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    {
        std::unique_lock lock(m_Mutex);
        const auto wait = std::chrono::duration<double>(std::max(m_Settings.quitWaitSeconds, 0.0));
        if (!m_Changed.wait_for(lock, wait, [this] { return m_Finished; })) {
            m_Abort = true;
            Log::Warning("Analytics upload: quitting with an upload in flight; it is sent again next launch");
        }
    }
    m_Thread.join();
}

void CollectorClient::Sleep(double seconds) {
    std::unique_lock lock(m_Mutex);
    m_Changed.wait_for(lock, std::chrono::duration<double>(std::max(seconds, 0.0)),
                       [this] { return m_Stopping.load(); });
}

void CollectorClient::Run() {
    RemoteConfigFetch::Fetch(m_Settings, m_DataFolder, &m_Abort);
    while (!m_Abort) {
        const bool stopSeen = m_Stopping; // asked to quit before this round began: it is the last look
        const EventUploader::Round round = m_Uploader.RunRound(&m_Abort);
        if (round == EventUploader::Round::STOPPED) break;
        if (round == EventUploader::Round::SENT || round == EventUploader::Round::REFUSED) continue; // more may wait
        if (m_Stopping) {
            // Quitting: what was written has gone, or cannot go now (the next launch sends it).
            if (stopSeen || round == EventUploader::Round::RETRY) break;
            continue; // the quit came during this round: one more look for lines written meanwhile
        }
        Sleep(round == EventUploader::Round::RETRY ? m_Uploader.RetryDelaySeconds() : m_Settings.pollSeconds);
    }
    {
        std::lock_guard lock(m_Mutex);
        m_Finished = true;
    }
    m_Changed.notify_all();
}

} // namespace Engine
