#pragma once
// One HTTP request at a time over libcurl, for the analytics collector and the remote configuration. Calls block
// the thread that makes them, so they belong on a background thread, never on a frame.
//
// Only HTTPS is spoken, with the server's certificate and name verified. Plain HTTP is refused unless the request
// allows it for development, and then only to 127.0.0.1. A URL that carries a user name or password is refused:
// credentials go in a header (the request's headers are never logged). Redirects are not followed, so a request
// cannot be led to another host. Every request has a total time limit and a cap on the bytes it reads back.
// A build without the network (RACE_NETWORK off, e.g. the browser's) has no libcurl: every request fails at once.

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

struct HttpRequest {
    /// "GET" or "POST"
    std::string method = "GET";
    std::string url;
    /// name and value; values may be secrets (an API key): they are sent, never logged
    std::vector<std::pair<std::string, std::string>> headers;
    /// the body of a POST
    std::string body;
    /// milliseconds, > 0: the whole request (connect, send, wait, read) must end within it
    long timeoutMs = 5000;
    /// milliseconds, > 0: connecting must end within it
    long connectTimeoutMs = 3000;
    /// development only: plain http:// is allowed, to 127.0.0.1 alone
    bool allowLocalHttp = false;
    /// bytes read back at most; a longer answer fails the request
    std::size_t maxResponseBytes = 1u << 20;
};

struct HttpResponse {
    /// the HTTP status, or 0 when no complete answer came (refused, timed out, cut off, not HTTP)
    long status = 0;
    /// the answer's body
    std::string body;
    /// the ETag header of the answer; empty when none
    std::string etag;
    /// why no complete answer came; empty when one did
    std::string error;
    /// true when the request was stopped by the caller's stop flag
    bool stopped = false;

    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
public:
    /// Why `url` may not be requested (scheme, host, credentials), or empty when it may.
    static std::string CheckUrl(const std::string& url, bool allowLocalHttp);

    /// `url` as a log may show it: a user name or password in it is replaced by "***".
    static std::string Redacted(const std::string& url);
    /// False in a build without the network (RACE_NETWORK off): every request then fails at once.
    static bool Available();

    /// Sends one request and waits for its answer (bounded by the request's time limit). When `stop` is given and
    /// becomes true, the transfer is abandoned soon after. Never throws.
    static HttpResponse Send(const HttpRequest& request, const std::atomic<bool>* stop = nullptr);
};

} // namespace Engine
