#pragma once
// Sends the event log's new lines to the collector, one batch per round. The log itself is the queue: the uploader
// never changes it, it only moves its acknowledged offset (the bytes of the log the collector has taken, or that
// were given up), kept in `analytics_events.sent` beside the log and replaced whole (DurableFile) after every
// batch. A kill therefore resends at most the batch that was in flight, and the collector drops what it already
// holds by the events' ids.
//
// One round: the lines beyond the offset are counted; above the queue's cap the oldest are given up (counted, one
// warning). Then up to CollectorSettings::batchEvents complete lines (a line being written is left for the next
// round) are posted as JSON lines, each the log's object with its "id" (a line written without one gets an id from
// its place in the log). The collector must answer 2xx with {"received": <lines of the batch>}:
//   - taken: the offset moves past the batch;
//   - 4xx (but 401, 403, 408 and 429): the batch is refused for good: the offset moves past it, with a counted
//     warning;
//   - 5xx, a refused key (401, 403), 408, 429, no answer, a timeout, a cut-off or garbled answer: nothing moves; the
//     round says how long to wait before the next try (doubling from retryFirstSeconds up to retryMaxSeconds).
// Lines that are not JSON objects (torn by a crash) are skipped and counted.
//
// Rounds are made by one thread at a time (CollectorClient's); the counters can be read from any thread.

#include "engine/services/CollectorSettings.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

class EventUploader {
public:
    /// The acknowledged offset's file name, beside the log.
    static constexpr const char* c_OffsetFileName = "analytics_events.sent";
    /// bytes read from the log per round at most
    static constexpr std::uintmax_t c_MaxBatchBytes = 512u << 10;

    enum class Round {
        /// nothing new to send
        IDLE,
        /// a batch was taken by the collector
        SENT,
        /// a batch was refused for good and given up
        REFUSED,
        /// the batch was not taken; try again after RetryDelaySeconds()
        RETRY,
        /// the caller's stop flag ended the round
        STOPPED,
    };

    struct Counts {
        std::atomic<int64_t> sentEvents{0};
        std::atomic<int64_t> sentBatches{0};
        /// events of batches the collector refused
        std::atomic<int64_t> refusedEvents{0};
        std::atomic<int64_t> refusedBatches{0};
        /// events given up because the queue was over its cap
        std::atomic<int64_t> droppedEvents{0};
        /// lines of the log that are not events
        std::atomic<int64_t> invalidLines{0};
        /// rounds that ended in RETRY
        std::atomic<int64_t> failedRounds{0};
    };

    /// Uploads `logFile` as `settings` say.
    EventUploader(std::filesystem::path logFile, CollectorSettings settings);

    /// Makes one round (see the top of the file); blocks for at most one request. `stop` abandons a request.
    Round RunRound(const std::atomic<bool>* stop = nullptr);
    /// seconds to wait after a RETRY round (grows with each failure in a row)
    double RetryDelaySeconds() const { return m_RetryDelay; }
    /// bytes of the log acknowledged so far
    std::uintmax_t AckedOffset() const { return m_Acked.load(); }
    const Counts& GetCounts() const { return m_Counts; }
    const std::filesystem::path& OffsetFile() const { return m_OffsetFile; }

private:
    /// Reads the stored offset (0 when none, or when the log is shorter than it: a new log).
    void LoadOffset();
    /// Moves the offset to `offset` and stores it.
    void Acknowledge(std::uintmax_t offset);
    /// Gives up the oldest lines beyond the cap.
    void CapQueue();
    void Failed(const std::string& why);

    std::filesystem::path m_LogFile;
    std::filesystem::path m_OffsetFile;
    CollectorSettings m_Settings;
    std::atomic<std::uintmax_t> m_Acked{0};
    bool m_Loaded = false;
    bool m_WarnedStore = false;
    double m_RetryDelay = 0.0;
    int m_FailuresInARow = 0;
    Counts m_Counts;
};

} // namespace Engine
