#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// One request as read off the wire: the path and the query parameters
// percent-decoded, the body decompressed when it came compressed.
struct HttpRequest {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;
    std::string query;   // as sent, without the '?'
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string remoteAddress;
    std::vector<std::string> matches;  // filled by the router: the whole path, then each group

    // The first header of that name (any case); "" when none.
    std::string Header(std::string_view name) const;
    bool HasParam(std::string_view name) const;
    std::string Param(std::string_view name) const;  // the first of that name; "" when none
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    bool close = false;  // the connection ends once the answer is out
};

struct HttpLimits {
    std::size_t maxHeaderBytes = 16 * 1024;  // request line and headers together
    std::size_t maxHeaders = 100;
    std::size_t maxBodyBytes = 64 * 1024;    // after decompression too
    int requestTimeoutMs = 10000;  // from a request's first byte to its last
    int idleTimeoutMs = 5000;      // a kept connection waiting for its next request
    int writeTimeoutMs = 5000;     // an answer the peer will not take
    int maxConnections = 4096;     // past it a new connection gets 503 and is closed
    int listenBacklog = 1024;
    int ioThreads = 2;             // the threads that carry every connection
    int workerThreads = 8;         // the threads that run handlers that block
};

// Hands a handler's answer back to its connection, from any thread, once;
// the first call wins and a destroyed responder that never answered drops
// the connection.
class HttpResponder {
public:
    struct State;
    explicit HttpResponder(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void Send(HttpResponse response) const;
    // Closes the connection without an answer.
    void Drop() const;

private:
    std::shared_ptr<State> state_;
};

// An event-driven HTTP/1.1 server on 127.0.0.1: a fixed set of threads carries
// every open connection, so idle, slow or silent clients cost a socket and a
// timer each, never a thread. Every request is held to the limits above
// however it is sent (declared length, chunked, compressed); a refusal closes
// the connection. Handlers are called on a connection thread and must not
// block: RunBlocking moves work to the worker threads, RunAfter waits without
// holding any thread.
class HttpServer {
public:
    using Handler = std::function<void(HttpRequest&&, HttpResponder)>;
    // Makes the answer to a request the server refuses itself (status 400,
    // 408, 411, 413, 415, 431, 503); the request holds what was read of it.
    // The answer always closes the connection.
    using Refusal = std::function<HttpResponse(const HttpRequest&, int status, const std::string& message)>;

    HttpServer(HttpLimits limits, Handler handler, Refusal refusal);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds 127.0.0.1:port (0: any free port) and starts serving; gives the
    // port. Throws std::runtime_error when the port cannot be had.
    int Start(int port);
    // Closes every connection and joins every thread. Safe to call twice.
    void Stop();

    void RunBlocking(std::function<void()> work);
    // Calls `done(true)` after `ms`, or `done(false)` when cancelled first;
    // neither once the server stops. The cancel function may be called from
    // any thread, also after the server stopped.
    std::function<void()> RunAfter(int ms, std::function<void(bool)> done);

    int OpenConnections() const;

    struct Core;  // shared with the connections

private:
    std::shared_ptr<Core> core_;
};

}  // namespace server
