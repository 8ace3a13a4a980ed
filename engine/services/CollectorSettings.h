#pragma once
// Where the analytics events go and how hard the game tries: the collector's address, the key it asks for, and
// the limits of the upload. Made by the game from its service settings record and the command line; never from
// the remote configuration, so fetched values cannot redirect the events.
//
// The collector at `url` takes events as JSON lines at `url` + "/events" (POST) and serves the remote
// configuration at `url` + "/remote_config.json" (GET).

#include <string>

namespace Engine {

struct CollectorSettings {
    /// the collector's base address (https://…); empty: nothing is sent or fetched
    std::string url;
    /// sent in the c_ApiKeyHeader header; a secret: never logged, written or put in an address
    std::string apiKey;
    /// development only: allow plain http:// to 127.0.0.1
    bool allowLocalHttp = false;
    /// milliseconds, > 0: one request's whole time limit
    long timeoutMs = 5000;
    /// milliseconds, > 0: connecting's time limit
    long connectTimeoutMs = 3000;
    /// events per batch, ≥ 1
    int batchEvents = 200;
    /// events waiting at most; beyond it the oldest are dropped (counted and logged), ≥ 1
    int queueEvents = 20000;
    /// seconds before the first retry after a failed batch, > 0; doubles with each failure in a row
    double retryFirstSeconds = 1.0;
    /// seconds between retries at most
    double retryMaxSeconds = 60.0;
    /// seconds between looks at the event log for new lines
    double pollSeconds = 2.0;
    /// seconds, ≥ 0: at quit, how long the last upload may take before it is abandoned (sent next launch)
    double quitWaitSeconds = 1.0;

    /// The header that carries the key.
    static constexpr const char* c_ApiKeyHeader = "X-Api-Key";
    /// The events' address.
    std::string EventsUrl() const { return Join("events"); }
    /// The remote configuration's address.
    std::string RemoteConfigUrl() const { return Join("remote_config.json"); }

private:
    std::string Join(const char* path) const {
        return url.empty() ? std::string() : (url.back() == '/' ? url : url + "/") + path;
    }
};

} // namespace Engine
