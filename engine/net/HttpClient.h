#pragma once

#include "engine/core/Serial.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// How a request ended, in the terms game code reacts to.
enum class HttpResult : int {
    InProgress = 0,
    Success = 1,              // an answer with a status below 400
    ConnectionError = 2,      // no answer: refused locally, no connection, time-out, TLS, broken transfer
    ProtocolError = 3,        // an answer with a status of 400 or more (its body is kept)
    DataProcessingError = 4,  // an answer we would not take (body over the cap)
};

// The finer cause, for logs and tests.
enum class HttpError : int {
    None = 0,
    Refused = 1,        // the URL policy or a request check said no; nothing was sent
    ConnectFailed = 2,  // the host could not be resolved or refused the connection
    Timeout = 3,        // the connect or total time-out ran out
    Tls = 4,            // the TLS handshake or the certificate check failed
    BodyTooLarge = 5,   // the body would pass the request's cap
    Transport = 6,      // the connection broke or the answer was not HTTP
};

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{1} << 20;  // 1 MiB
    static constexpr std::size_t kLargestMaxBodyBytes = std::size_t{64} << 20;
    static constexpr double kLongestTimeoutSeconds = 600.0;

    std::string method = "GET";  // GET, HEAD, POST, PUT, PATCH or DELETE
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
    double connectTimeoutSeconds = 5.0;
    double timeoutSeconds = 10.0;  // the whole exchange, connection included
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // Read the body and drop it as it arrives: only the outcome is wanted, so
    // nothing is kept, the cap does not apply and the response's body is empty.
    bool discardBody = false;
    // Under the fake clock: real frame seconds from sending to completion; the
    // network system's default when absent. Ignored under a real clock.
    std::optional<double> simulatedLatencySeconds;
};

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    HttpError error = HttpError::None;
    long status = 0;                  // 0 when no answer arrived
    std::string body;                 // only an answer that arrived whole and within the cap, and was kept
    std::vector<HttpHeader> headers;  // names in lower case, in arrival order
    std::string errorMessage;         // empty on success and on an error status

    bool Ok() const { return result == HttpResult::Success; }
    // The first header of that name (case-insensitive), or null.
    const std::string* Header(std::string_view name) const;
};

// The transport: one worker thread that runs every transfer with one curl
// multi handle (so connections to a host are kept and reused). The main
// thread hands in requests that already passed the checks, by id, and takes
// the finished ones back; callbacks never reach this thread.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // aborts what is in flight and joins the worker
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // `url` is the address as the URL policy wrote it back; `loopback` skips
    // any proxy configured in the environment.
    void Start(std::uint64_t id, HttpRequest request, std::string url, bool loopback);
    // Aborts the transfer; its answer, if one comes, is dropped.
    void Cancel(std::uint64_t id);
    // Appends what finished since the last call, in the order it finished.
    void TakeFinished(std::vector<std::pair<std::uint64_t, HttpResponse>>& out);
    // Blocks until `id` has finished (true) or the deadline passed (false).
    bool WaitFinished(std::uint64_t id, std::chrono::steady_clock::time_point deadline);

private:
    struct Job;
    struct Transfer;

    void Run();
    void Wake();
    void Begin(Job& job);
    void Finish(Transfer& t, int code);

    void* multi_ = nullptr;  // CURLM*
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable finishedCv_;
    bool stop_ = false;
    std::deque<Job> jobs_;
    std::vector<std::uint64_t> cancels_;
    std::vector<std::pair<std::uint64_t, HttpResponse>> finished_;
    // Worker only.
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::HttpResult, {engine::HttpResult::InProgress, "InProgress"},
                  {engine::HttpResult::Success, "Success"}, {engine::HttpResult::ConnectionError, "ConnectionError"},
                  {engine::HttpResult::ProtocolError, "ProtocolError"},
                  {engine::HttpResult::DataProcessingError, "DataProcessingError"})
ENGINE_ENUM_NAMES(engine::HttpError, {engine::HttpError::None, "None"}, {engine::HttpError::Refused, "Refused"},
                  {engine::HttpError::ConnectFailed, "ConnectFailed"}, {engine::HttpError::Timeout, "Timeout"},
                  {engine::HttpError::Tls, "Tls"}, {engine::HttpError::BodyTooLarge, "BodyTooLarge"},
                  {engine::HttpError::Transport, "Transport"})
