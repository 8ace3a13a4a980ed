#pragma once
// Fetches the remote configuration from the collector and keeps it as the copy the next launch reads
// (`remote_config.json` in the data folder, see RemoteConfig). The request is conditional: the ETag of the stored
// copy goes in If-None-Match, so an unchanged configuration costs a 304 and no body. A fetched body is validated as
// the stored file is read (a JSON object of key to value) before it replaces the stored copy, whole (DurableFile);
// a failed, slow, refused or damaged fetch leaves the stored copy as it was. The fetch runs on a background thread:
// the running game keeps the values it read at start-up.

#include "engine/services/CollectorSettings.h"

#include <atomic>
#include <filesystem>

namespace Engine {

class RemoteConfigFetch {
public:
    /// The stored copy's ETag, beside it.
    static constexpr const char* c_EtagFileName = "remote_config.etag";

    enum class Outcome {
        /// a new configuration was fetched and stored
        UPDATED,
        /// the collector said the stored copy is current (304)
        UNCHANGED,
        /// no usable answer: the stored copy stays
        FAILED,
    };

    /// Fetches once into `dataFolder`; blocks for at most one request. `stop` abandons it.
    static Outcome Fetch(const CollectorSettings& settings, const std::filesystem::path& dataFolder,
                         const std::atomic<bool>* stop = nullptr);
};

} // namespace Engine
