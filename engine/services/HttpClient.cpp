/*
 * Checks an address, sends one request over libcurl and turns the outcome into an HttpResponse.
 * Send calls CheckUrl before it touches libcurl, then gives its three callbacks one shared
 * Transfer, through which they fill the response, enforce the size cap and watch the stop flag.
 * Without RACE_NETWORK, CheckUrl and Redacted still work, but Send only reports an error.
 */
#include "engine/services/HttpClient.h"

#if RACE_NETWORK
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace Engine {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

#if RACE_NETWORK
/// libcurl's process-wide set-up, once, before the first handle.
void GlobalInit() {
    // call_once makes threads that arrive together wait until the one set-up is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lives on Send's stack during curl_easy_perform, so the pointers in it stay valid for the
// callbacks.
struct Transfer {
    HttpResponse* response;
    std::size_t maxBytes;
    const std::atomic<bool>* stop;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Tested before appending, so the body never grows beyond maxBytes; an answer of exactly
    // maxBytes still passes.
    if (transfer->response->body.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0; // makes libcurl fail the transfer
    }
    transfer->response->body.append(data, bytes);
    return bytes;
}

// libcurl calls this for each header line. Names are compared in lower case because HTTP ignores
// their case, and a return other than bytes would fail the transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::string line(data, bytes);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && Lower(line.substr(0, colon)) == "etag") {
        std::string value = line.substr(colon + 1);
        const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
        value.erase(value.begin(), std::find_if(value.begin(), value.end(), notSpace));
        // The reverse search stops at the last non-space character and base() points just past it,
        // so the line's closing CR LF goes too.
        value.erase(std::find_if(value.rbegin(), value.rend(), notSpace).base(), value.end());
        transfer->response->etag = value;
    }
    return bytes;
}

// A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Send
// reports as stopped.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    return transfer->stop && transfer->stop->load() ? 1 : 0;
}

#endif

} // namespace

// The lower-case copy only tests the scheme; the rest is cut from the url itself, so its case is
// kept.
std::string HttpClient::CheckUrl(const std::string& url, bool allowLocalHttp) {
    const std::string lower = Lower(url);
    std::string rest;
    bool plain = false;
    if (lower.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (lower.rfind("http://", 0) == 0) {
        rest = url.substr(7);
        plain = true;
    } else
        return "only https:// addresses are allowed";
    // The authority ends at the first slash, question mark or hash, so an @ in the path or query
    // is not taken for credentials.
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string::npos)
        return "the address may not carry a user name or password (the key goes in the settings)";
    // Cuts off the port: "host:8080" gives "host". Without a colon rfind returns npos and substr
    // keeps it all.
    const std::string host = authority.substr(0, authority.rfind(':'));
    if (host.empty()) return "the address names no host";
    if (plain) {
        if (!allowLocalHttp) return "plain http:// is refused; use https://";
        if (host != "127.0.0.1") return "plain http:// is allowed to 127.0.0.1 only";
    }
    return {};
}

std::string HttpClient::Redacted(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = url.find_first_of("/?#", start);
    // Searches backwards from the end of the authority and so finds its last @: "user:pw@host/x"
    // becomes "***@host/x".
    const size_t at = url.rfind('@', end == std::string::npos ? std::string::npos : end - 1);
    if (at == std::string::npos || at < start) return url;
    return url.substr(0, start) + "***" + url.substr(at);
}

bool HttpClient::Available() {
#if RACE_NETWORK
    return true;
#else
    return false;
#endif
}

#if !RACE_NETWORK
// Status stays 0 and error is set, so callers take the same path as after a failed transfer.
HttpResponse HttpClient::Send(const HttpRequest&, const std::atomic<bool>*) {
    HttpResponse response;
    response.error = "this build has no network";
    return response;
}
#else
HttpResponse HttpClient::Send(const HttpRequest& request, const std::atomic<bool>* stop) {
    HttpResponse response;
    if (std::string why = CheckUrl(request.url, request.allowLocalHttp); !why.empty()) {
        response.error = why;
        return response;
    }
    GlobalInit();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.error = "the HTTP client could not start";
        return response;
    }
    Transfer transfer{&response, request.maxResponseBytes, stop};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, request.allowLocalHttp ? "http,https" : "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L); // background threads: no SIGALRM for name look-ups
    // Requests to this machine go direct even when the environment names a proxy.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1");
    // libcurl reads 0 as no time limit, so the value is kept at 1 or more.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(request.timeoutMs, 1L));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::max(request.connectTimeoutMs, 1L));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    // Without this libcurl does not call OnProgress, and the stop flag would go unseen.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "race");
    if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so request.body must stay alive until
        // curl_easy_perform returns. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_slist* headers = nullptr;
    // curl_slist_append copies each string, so the temporary may go at once; the list itself must
    // last until the transfer is over.
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    headers = curl_slist_append(headers, "Expect:"); // no 100-continue round trip before a batch
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(h);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        // Bytes that came before the failure may still be in body, so callers have to go by error
        // or status.
        response.status = 0;
        response.stopped = code == CURLE_ABORTED_BY_CALLBACK;
        // Tested first because libcurl itself would only report a write error.
        if (transfer.tooLarge)
            response.error = "the answer is larger than " + std::to_string(request.maxResponseBytes) + " bytes";
        else if (response.stopped)
            response.error = "stopped";
        else
            response.error = errorText[0] ? errorText : curl_easy_strerror(code);
        return response;
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

#endif

} // namespace Engine
