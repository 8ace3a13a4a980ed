/*
 * Reads whole lines of the event log from the acknowledged offset, posts them as one batch and
 * moves the offset once the batch's fate is settled. RunRound drives it: the stored offset is
 * loaded on the first round, the queue is cut to its cap, then a batch is built, sent and judged.
 * Acknowledge moves the offset past lines that are done with, whereas Failed leaves it alone, so
 * the next round starts at the same byte.
 */
#include "engine/services/EventUploader.h"

#include "engine/core/Log.h"
#include "engine/services/DurableFile.h"
#include "engine/services/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace Engine {
namespace {

// A missing or unreadable file counts as 0 bytes, so LoadOffset sees a stored offset above 0 as
// beyond the log and starts again from 0.
std::uintmax_t FileSize(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

/// Up to `maxBytes` of `file` from `offset`.
std::string ReadFrom(const std::filesystem::path& file, std::uintmax_t offset, std::uintmax_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    in.seekg(static_cast<std::streamoff>(offset));
    std::string text(static_cast<size_t>(maxBytes), '\0');
    in.read(text.data(), static_cast<std::streamsize>(maxBytes));
    // The buffer is made for the largest read; gcount trims it to what came, so an offset at the
    // end of the file gives an empty string.
    text.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

/// A status that will not change on a retry: the batch itself is refused. A refused key (401, 403) is the
/// collector's or the settings' fault, not the batch's, and is fixed on their side: dropping the batches meanwhile
/// would lose every event of every phone, so those wait and retry like a timeout (408) or a busy collector (429).
bool Refused(long status) {
    // Any other 4xx, such as 400, makes RunRound drop the batch; a 5xx gives false here and is
    // retried.
    return status >= 400 && status < 500 && status != 401 && status != 403 && status != 408 && status != 429;
}

} // namespace

EventUploader::EventUploader(std::filesystem::path logFile, CollectorSettings settings)
    : m_LogFile(std::move(logFile)), m_OffsetFile(m_LogFile.parent_path() / c_OffsetFileName),
      m_Settings(std::move(settings)) {
    // With 0 events per batch the loop in RunRound would take no line; with a cap of 0 CapQueue
    // would index one past the last start.
    m_Settings.batchEvents = std::max(m_Settings.batchEvents, 1);
    m_Settings.queueEvents = std::max(m_Settings.queueEvents, 1);
}

void EventUploader::LoadOffset() {
    // Set before anything can fail, so the file is read once per uploader; each early return
    // leaves m_Acked at its initial 0.
    m_Loaded = true;
    std::ifstream in(m_OffsetFile, std::ios::binary);
    if (!in) return; // nothing sent yet from this data folder
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // contains has to come before the const operator[], which may not be used with a missing key.
    // A negative or fractional offset fails is_number_unsigned and counts as damage.
    if (!stored.is_object() || !stored.contains("offset") || !stored["offset"].is_number_unsigned()) {
        // Sending again is safe (the collector drops duplicates); skipping could lose events.
        Log::Warning("Analytics upload: '{}' is damaged; the event log is sent again from its start",
                     m_OffsetFile.string());
        return;
    }
    const std::uintmax_t offset = stored["offset"].get<std::uintmax_t>();
    // An offset equal to the size is kept: it means that the whole log has been dealt with.
    if (offset > FileSize(m_LogFile)) {
        Log::Info("Analytics upload: the event log is shorter than what was sent from it (a new log); it is sent "
                  "from its start");
        return;
    }
    m_Acked = offset;
}

void EventUploader::Acknowledge(std::uintmax_t offset) {
    // The offset in memory moves even when storing fails, so this run goes on with the next lines.
    // Storing is tried again at each call; only the warning is limited to one.
    m_Acked = offset;
    std::string error;
    if (!DurableFile::Write(m_OffsetFile, nlohmann::json{{"offset", offset}}.dump() + "\n", error) && !m_WarnedStore) {
        m_WarnedStore = true; // after a kill, some events go again; the collector drops them
        Log::Warning("Analytics upload: cannot store what was sent in '{}' ({})", m_OffsetFile.string(), error);
    }
}

// Scans all that waits beyond the offset in 64 KiB blocks and keeps the line starts, not the text.
// A missing log leaves the stream failed, so the loop is not entered and nothing is dropped.
void EventUploader::CapQueue() {
    // The start of every complete, non-empty line waiting.
    std::vector<std::uintmax_t> starts;
    std::ifstream in(m_LogFile, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(m_Acked.load()));
    std::uintmax_t at = m_Acked, lineStart = at;
    bool empty = true;
    std::vector<char> block(64u << 10);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The read that reaches the end fails the stream, yet gcount still gives its bytes, and
        // they are handled before the loop ends.
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i, ++at) {
            if (block[static_cast<size_t>(i)] != '\n') {
                empty = false;
                continue;
            }
            // A start is recorded only at its newline, so an unfinished last line is neither
            // counted nor dropped.
            if (!empty) starts.push_back(lineStart);
            lineStart = at + 1;
            empty = true;
        }
    }
    const size_t cap = static_cast<size_t>(m_Settings.queueEvents);
    if (starts.size() <= cap) return;
    const size_t dropped = starts.size() - cap;
    m_Counts.droppedEvents += static_cast<int64_t>(dropped);
    Log::Warning("Analytics upload: {} events wait to be sent, over the queue's {}; the oldest {} are dropped ({} "
                 "dropped in all)",
                 starts.size(), cap, dropped, m_Counts.droppedEvents.load());
    // starts[dropped] is the oldest line that stays: with 5 lines waiting and a cap of 3, dropped
    // is 2 and the offset moves to starts[2], the third line.
    Acknowledge(starts[dropped]);
}

void EventUploader::Failed(const std::string& why) {
    ++m_FailuresInARow;
    ++m_Counts.failedRounds;
    const double first = std::max(m_Settings.retryFirstSeconds, 0.001);
    // The exponent stops at 20 so that the shift stays within 32 bits. With a first delay of 2 s
    // and a maximum of 10 s the waits are 2, 4, 8, 10 and 10 s; a maximum below the first delay is
    // raised to it.
    m_RetryDelay =
        std::min(first * double(1u << std::min(m_FailuresInARow - 1, 20)), std::max(m_Settings.retryMaxSeconds, first));
    Log::Warning("Analytics upload: the collector did not take the batch ({}); trying again in {:.1f} s", why,
                 m_RetryDelay);
}

EventUploader::Round EventUploader::RunRound(const std::atomic<bool>* stop) {
    if (!m_Loaded) LoadOffset();
    CapQueue();
    // Goes round again only after a stretch without events was acknowledged; the other paths
    // return, so one call sends at most one request.
    for (;;) {
        const std::uintmax_t start = m_Acked;
        const std::string text = ReadFrom(m_LogFile, start, c_MaxBatchBytes);
        std::vector<std::string> events;
        size_t used = 0; // bytes of `text` taken into the batch (whole lines only)
        for (size_t pos = 0; events.size() < size_t(m_Settings.batchEvents);) {
            const size_t end = text.find('\n', pos);
            if (end == std::string::npos) break; // a line still being written waits for the next round
            const std::string_view line(text.data() + pos, end - pos);
            const std::uintmax_t lineOffset = start + pos;
            // used moves past blank and invalid lines too, so they are acknowledged together with
            // the batch around them. From offset 100, a line of 2 bytes followed by a blank line
            // gives used = 4 and a new offset of 104.
            pos = used = end + 1;
            if (line.empty()) continue;
            nlohmann::ordered_json event = nlohmann::ordered_json::parse(line, nullptr, /*allow_exceptions=*/false);
            if (!event.is_object()) {
                ++m_Counts.invalidLines;
                continue;
            }
            // The line keeps its place in the log, so a resend gives it the same id and the
            // collector can recognise it: a line at byte 104 gets "offset-104".
            if (!event.contains("id")) event["id"] = "offset-" + std::to_string(lineOffset);
            events.push_back(event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        }
        if (used == 0) {
            // No newline in a read shorter than the limit means that the log has ended or its last
            // line is unfinished.
            if (text.size() < c_MaxBatchBytes) return Round::IDLE;
            // One line longer than a whole batch: no collector would take it, and it must not hold up the rest.
            std::uintmax_t next = start + text.size();
            // Looks for the newline in 64 KiB steps without holding the whole line; if the log
            // ends first, the offset stays and the next round looks again.
            for (std::string more; (more = ReadFrom(m_LogFile, next, 64u << 10)).size() > 0; next += more.size())
                if (const size_t nl = more.find('\n'); nl != std::string::npos) {
                    ++m_Counts.invalidLines;
                    Log::Warning("Analytics upload: a line of {} bytes in the event log is skipped", next + nl - start);
                    Acknowledge(next + nl + 1);
                    return Round::REFUSED;
                }
            return Round::IDLE;
        }
        if (events.empty()) {
            Acknowledge(start + used); // only empty or torn lines: nothing to send
            continue;
        }

        std::string body;
        for (const std::string& event : events)
            body += event + "\n";
        HttpRequest request{.method = "POST",
                            .url = m_Settings.EventsUrl(),
                            .headers = {{"Content-Type", "application/x-ndjson"}},
                            .body = std::move(body),
                            .timeoutMs = m_Settings.timeoutMs,
                            .connectTimeoutMs = m_Settings.connectTimeoutMs,
                            .allowLocalHttp = m_Settings.allowLocalHttp,
                            .maxResponseBytes = 64u << 10};
        if (!m_Settings.apiKey.empty())
            request.headers.emplace_back(CollectorSettings::c_ApiKeyHeader, m_Settings.apiKey);
        const HttpResponse response = HttpClient::Send(request, stop);
        // Neither the offset nor the failure count changes, so the same batch goes out in a later
        // round.
        if (response.stopped) return Round::STOPPED;
        if (!response.error.empty()) {
            Failed(response.error);
            return Round::RETRY;
        }
        if (Refused(response.status)) {
            m_Counts.refusedEvents += static_cast<int64_t>(events.size());
            ++m_Counts.refusedBatches;
            // The collector did answer, so the next failure starts again from the first delay.
            m_FailuresInARow = 0;
            Log::Warning("Analytics upload: the collector refused a batch of {} events (HTTP {}); it is dropped ({} "
                         "batches dropped in all)",
                         events.size(), response.status, m_Counts.refusedBatches.load());
            Acknowledge(start + used);
            return Round::REFUSED;
        }
        if (response.status == 401 || response.status == 403) {
            Failed("HTTP " + std::to_string(response.status) + ": the collector refused the key");
            return Round::RETRY;
        }
        if (response.status < 200 || response.status >= 300) {
            Failed("HTTP " + std::to_string(response.status));
            return Round::RETRY;
        }
        // Only the collector's own receipt counts: a 2xx from anything else (a portal, a proxy) is not one.
        const nlohmann::json receipt = nlohmann::json::parse(response.body, nullptr, /*allow_exceptions=*/false);
        // The count must match exactly: 49 received for 50 sent makes the whole batch go again,
        // since the receipt does not say which line is absent.
        if (!receipt.is_object() || !receipt.contains("received") || !receipt["received"].is_number_integer() ||
            receipt["received"].get<int64_t>() != static_cast<int64_t>(events.size())) {
            Failed("an answer that is not the collector's receipt");
            return Round::RETRY;
        }
        m_FailuresInARow = 0;
        m_RetryDelay = 0.0;
        m_Counts.sentEvents += static_cast<int64_t>(events.size());
        ++m_Counts.sentBatches;
        // The offset is stored after the receipt, so a kill in between sends the batch twice
        // instead of losing it.
        Acknowledge(start + used);
        Log::Info("Analytics upload: {} events sent to the collector ({} in all)", events.size(),
                  m_Counts.sentEvents.load());
        return Round::SENT;
    }
}

} // namespace Engine
