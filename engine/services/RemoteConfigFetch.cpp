/*
 * Runs one GET for the configuration and replaces the stored copy only after the body has been
 * parsed successfully. The ETag file beside that copy decides whether the request is conditional.
 * Nothing is handed to the running game: the result reaches it only through the files and the
 * returned Outcome.
 */
#include "engine/services/RemoteConfigFetch.h"

#include "engine/core/Log.h"
#include "engine/services/DurableFile.h"
#include "engine/services/HttpClient.h"
#include "engine/services/RemoteConfig.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {
namespace {

std::string ReadSmallFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// An ETag is one header value: printable, one line, short.
bool UsableEtag(const std::string& etag) {
    // The empty case also covers a missing ETag file, which ReadSmallFile returns as an empty
    // string.
    if (etag.empty() || etag.size() > 256) return false;
    // Control characters are refused because a line break would end the header early. The cast
    // matters where char is signed: bytes from 0x80 up would otherwise be negative and count as
    // below 0x20.
    for (const char c : etag)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace

RemoteConfigFetch::Outcome RemoteConfigFetch::Fetch(const CollectorSettings& settings,
                                                    const std::filesystem::path& dataFolder,
                                                    const std::atomic<bool>* stop) {
    const std::filesystem::path stored = dataFolder / RemoteConfig::c_FileName;
    const std::filesystem::path etagFile = dataFolder / c_EtagFileName;
    std::error_code ec;
    // The response limit is the size limit of RemoteConfig, so a body too large to be accepted
    // need not be downloaded whole.
    HttpRequest request{.method = "GET",
                        .url = settings.RemoteConfigUrl(),
                        .timeoutMs = settings.timeoutMs,
                        .connectTimeoutMs = settings.connectTimeoutMs,
                        .allowLocalHttp = settings.allowLocalHttp,
                        .maxResponseBytes = static_cast<std::size_t>(RemoteConfig::c_MaxFileBytes)};
    if (!settings.apiKey.empty()) request.headers.emplace_back(CollectorSettings::c_ApiKeyHeader, settings.apiKey);
    // Conditional only while the copy the ETag stands for is there.
    if (std::filesystem::is_regular_file(stored, ec))
        if (std::string etag = ReadSmallFile(etagFile); UsableEtag(etag))
            request.headers.emplace_back("If-None-Match", etag);

    const HttpResponse response = HttpClient::Send(request, stop);
    // A status of 0 means no HTTP answer arrived, so it counts as a failure even without an error
    // text.
    if (!response.error.empty() || response.status == 0) {
        // A fetch abandoned through `stop` was ended on purpose, so it returns FAILED without a
        // warning.
        if (!response.stopped)
            Log::Warning("Remote configuration: fetching '{}' failed ({}); the stored copy is kept", request.url,
                         response.error);
        return Outcome::FAILED;
    }
    if (response.status == 304) {
        Log::Info("Remote configuration: unchanged on the collector; the stored copy is current");
        return Outcome::UNCHANGED;
    }
    if (response.status != 200) {
        Log::Warning("Remote configuration: the collector answered HTTP {} for '{}'; the stored copy is kept",
                     response.status, request.url);
        return Outcome::FAILED;
    }
    // The parsed values serve only as a check and for the count in the log; what gets stored is
    // the body as received.
    const std::optional<RemoteConfig> config = RemoteConfig::FromText(response.body, request.url);
    if (!config) return Outcome::FAILED; // FromText has said what is wrong with it

    // The old ETag goes first: a kill between the two writes then leaves a copy with no ETag (fetched whole next
    // time), never a new copy under the old one's ETag.
    std::filesystem::remove(etagFile, ec);
    std::string error;
    // With the old ETag removed, a failed write here only means that the next request is
    // unconditional and fetches the whole body.
    if (!DurableFile::Write(stored, response.body, error)) {
        Log::Warning("Remote configuration: cannot store the fetched copy in '{}' ({}); the stored copy is kept",
                     stored.string(), error);
        return Outcome::FAILED;
    }
    // The outcome is UPDATED even if the ETag is unusable or cannot be stored, since the new copy
    // is already in place; the cost is a full download next time.
    if (UsableEtag(response.etag) && !DurableFile::Write(etagFile, response.etag, error))
        Log::Warning("Remote configuration: cannot store the ETag in '{}' ({})", etagFile.string(), error);
    Log::Info("Remote configuration: fetched {} values from the collector; stored for the next launch",
              config->Values().size());
    return Outcome::UPDATED;
}

} // namespace Engine
