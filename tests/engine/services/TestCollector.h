#pragma once
// A collector on 127.0.0.1 for the tests, in the test process: it takes POST /events like the real one (JSON lines,
// deduplicated by id, answered with a receipt) and serves GET /remote_config.json with an ETag, and it can be told
// to misbehave: answer 500, 400 or 401, answer after the client's time limit, close in the middle of the body, answer
// bytes that are not HTTP, answer 200 with a page that is no receipt, or take a batch and never answer. Stop()
// takes it down (connections are refused); Start() brings it back on the same port.
//
// One connection at a time, on one thread; every request is recorded (method, path, headers, body).

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

class TestCollector {
public:
    enum class Mode {
        OK,
        /// HTTP 500, nothing stored
        ERROR_500,
        /// HTTP 400, nothing stored
        REFUSE_400,
        /// HTTP 401 (the key is wrong), nothing stored
        REFUSE_KEY_401,
        /// stores the batch, then answers once the client has given up waiting (past its time limit)
        SLOW,
        /// stores the batch, then sends half an answer and closes
        CLOSE_MID_BODY,
        /// stores the batch, then answers bytes that are not HTTP
        GARBAGE,
        /// stores nothing, answers 200 with a web page
        NOT_A_RECEIPT,
        /// stores the batch and never answers (until Stop)
        HANG,
    };

    struct Request {
        std::string method, path, body;
        /// header names in lower case
        std::map<std::string, std::string> headers;
    };

    TestCollector() { Start(); }
    ~TestCollector() { Stop(); }

    /// Listens (again) on the same port; the first start picks a free one.
    void Start() {
        if (m_Thread.joinable()) return;
        m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(m_Port));
        if (::bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_Listen, 16) != 0) {
            ADD_FAILURE() << "the test collector cannot listen on port " << m_Port;
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        m_Running = true;
        m_Thread = std::thread([this] { Serve(); });
    }
    /// Takes the collector down: later connections are refused.
    void Stop() {
        if (!m_Thread.joinable()) return;
        {
            std::lock_guard lock(m_Mutex); // a Hold() between its check and its wait must not miss this
            m_Running = false;
        }
        m_Changed.notify_all();
        m_Thread.join();
        ::close(m_Listen);
        m_Listen = -1;
    }

    int Port() const { return m_Port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port); }

    void SetMode(Mode mode) {
        std::lock_guard lock(m_Mutex);
        m_Mode = mode;
    }
    /// The remote configuration served, and its ETag.
    void SetConfig(std::string body, std::string etag) {
        std::lock_guard lock(m_Mutex);
        m_Config = std::move(body);
        m_Etag = std::move(etag);
    }

    /// The ids stored, in order of first arrival.
    std::vector<std::string> StoredIds() const {
        std::lock_guard lock(m_Mutex);
        return m_Stored;
    }
    /// The events stored, in order.
    std::vector<nlohmann::ordered_json> StoredEvents() const {
        std::lock_guard lock(m_Mutex);
        return m_Events;
    }
    /// Events received again after they were stored.
    int Duplicates() const {
        std::lock_guard lock(m_Mutex);
        return m_Duplicates;
    }
    std::vector<Request> Requests() const {
        std::lock_guard lock(m_Mutex);
        return m_Requests;
    }
    /// Waits until `count` requests have come in (at most `guard`, so a broken test ends); true when they have.
    bool WaitForRequests(size_t count, std::chrono::seconds guard = std::chrono::seconds(30)) {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, guard, [&] { return m_Requests.size() >= count; });
    }

private:
    void Serve() {
        while (m_Running) {
            pollfd p{m_Listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int connection = ::accept(m_Listen, nullptr, nullptr);
            if (connection < 0) continue;
            Handle(connection);
            ::close(connection);
        }
    }

    /// Reads one request; false when the client went away first.
    bool ReadRequest(int connection, Request& request) {
        std::string data;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            data.append(buffer, size_t(got));
        }
        const std::string head = data.substr(0, headerEnd);
        const size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        request.method = first.substr(0, first.find(' '));
        request.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
        for (size_t at = lineEnd + 2; at < head.size() && lineEnd != std::string::npos;) {
            size_t end = head.find("\r\n", at);
            if (end == std::string::npos) end = head.size();
            const std::string line = head.substr(at, end - at);
            if (const size_t colon = line.find(':'); colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                std::transform(name.begin(), name.end(), name.begin(), ::tolower);
                request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
            }
            at = end + 2;
        }
        const size_t length =
            request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < length) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            request.body.append(buffer, size_t(got));
        }
        return true;
    }

    static void SendAll(int connection, const std::string& text) {
        for (size_t sent = 0; sent < text.size();) {
            const ssize_t n = ::send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
    }

    static std::string Answer(int status, const std::string& body, const std::string& extra = {}) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }

    /// Stores the batch's new events; returns the number of events in it, or -1 when it is not JSON lines of ids.
    int Store(const std::string& body) {
        std::lock_guard lock(m_Mutex);
        int count = 0;
        for (size_t at = 0; at < body.size();) {
            size_t end = body.find('\n', at);
            if (end == std::string::npos) end = body.size();
            const std::string line = body.substr(at, end - at);
            at = end + 1;
            if (line.empty()) continue;
            nlohmann::ordered_json event = nlohmann::ordered_json::parse(line, nullptr, false);
            if (!event.is_object() || !event.contains("id") || !event["id"].is_string()) return -1;
            ++count;
            const std::string id = event["id"];
            if (m_Ids.insert(id).second) {
                m_Stored.push_back(id);
                m_Events.push_back(std::move(event));
            } else {
                ++m_Duplicates;
            }
        }
        return count;
    }

    void Handle(int connection) {
        Request request;
        if (!ReadRequest(connection, request)) return;
        Mode mode;
        std::string config, etag;
        {
            std::lock_guard lock(m_Mutex);
            m_Requests.push_back(request);
            mode = m_Mode;
            config = m_Config;
            etag = m_Etag;
        }
        m_Changed.notify_all();
        if (request.method == "GET") {
            if (mode != Mode::OK && mode != Mode::SLOW && mode != Mode::HANG)
                return SendAll(connection, Answer(500, "{}"));
            if (mode != Mode::OK) Hold(mode, connection);
            if (!m_Running) return;
            if (request.headers["if-none-match"] == etag)
                return SendAll(connection, Answer(304, "", "ETag: " + etag + "\r\n"));
            return SendAll(connection, Answer(200, config, "ETag: " + etag + "\r\n"));
        }
        switch (mode) {
        case Mode::ERROR_500:
            return SendAll(connection, Answer(500, R"({"error":"down for maintenance"})"));
        case Mode::REFUSE_400:
            return SendAll(connection, Answer(400, R"({"error":"bad batch"})"));
        case Mode::REFUSE_KEY_401:
            return SendAll(connection, Answer(401, R"({"error":"a key is needed"})"));
        case Mode::NOT_A_RECEIPT:
            return SendAll(connection, Answer(200, "<html><body>Welcome to the hotel wifi</body></html>"));
        default:
            break;
        }
        const int count = Store(request.body);
        if (count < 0) return SendAll(connection, Answer(400, R"({"error":"expected JSON lines with ids"})"));
        const std::string receipt = nlohmann::json{{"received", count}}.dump();
        switch (mode) {
        case Mode::SLOW:
        case Mode::HANG:
            Hold(mode, connection);
            if (m_Running) SendAll(connection, Answer(200, receipt));
            return;
        case Mode::CLOSE_MID_BODY: {
            const std::string full = Answer(200, receipt);
            return SendAll(connection, full.substr(0, full.size() - receipt.size() / 2));
        }
        case Mode::GARBAGE: {
            static const char c_Garbage[] = "\x16\x03\x01 garbage \xff\xfe\r\n\r\n not http at all";
            return SendAll(connection, std::string(c_Garbage, sizeof c_Garbage - 1));
        }
        default:
            return SendAll(connection, Answer(200, receipt));
        }
    }

    /// A slow answer waits until the client has closed the connection (its time limit is over); a hanging one until
    /// the collector stops.
    void Hold(Mode mode, int connection) {
        if (mode == Mode::SLOW) {
            for (int i = 0; i < 1500 && m_Running; ++i) { // a guard of 30 s against a client that never gives up
                pollfd p{connection, POLLIN | POLLRDHUP, 0};
                char byte;
                if (::poll(&p, 1, 20) > 0 && ::recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return;
            }
            return;
        }
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [&] { return !m_Running.load(); });
    }

    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Running{false};
    std::thread m_Thread;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    Mode m_Mode = Mode::OK;
    std::string m_Config = "{}";
    std::string m_Etag = "\"0\"";
    std::set<std::string> m_Ids;
    std::vector<std::string> m_Stored;
    std::vector<nlohmann::ordered_json> m_Events;
    int m_Duplicates = 0;
    std::vector<Request> m_Requests;
};

} // namespace TestSupport
