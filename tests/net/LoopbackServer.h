#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing_net {

// A small HTTP server on 127.0.0.1 (an ephemeral port) for the length of a
// test, with the answers the client tests need and a journal of what reached it:
//   /status/N         status N, body "status N"
//   /echo             any method: "METHOD|x-test header|body"
//   /redirect         302 to /landing
//   /landing          "landed"
//   /bytes/N          N bytes with a Content-Length
//   /chunked/N        N bytes sent chunked, no length announced
//   /hold             answers only once ReleaseHolds() is called
//   /wait/NAME        answers once /mark/NAME has been answered
//   /mark/NAME        "marked NAME"
//   /port             the client's port, which tells connections apart
// Every wait is bounded, so a broken client cannot hang a test.
class LoopbackServer {
public:
    static constexpr auto kHoldBound = std::chrono::seconds(10);

    LoopbackServer() {
        // Headers and body go out as separate writes; without this a kept
        // connection waits on the peer's delayed acknowledgement each time.
        server_.set_tcp_nodelay(true);
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard<std::mutex> lock(mutex_);
            journal_.push_back(req.method + " " + req.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("X-Test") + "|" + req.body, "text/plain");
        };
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Put("/echo", echo);
        server_.Patch("/echo", echo);
        server_.Delete("/echo", echo);
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/landing");
            res.set_content("moved", "text/plain");
        });
        server_.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.remote_port), "text/plain");
        });
        server_.Get("/landing",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("landed", "text/plain"); });
        server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            std::size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("application/octet-stream",
                                             [total](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= total) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(std::min<std::size_t>(4096, total - offset), 'x');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            cv_.wait_for(lock, kHoldBound, [this] { return released_; });
            res.set_content("held", "text/plain");
        });
        server_.Get(R"(/wait/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            std::unique_lock<std::mutex> lock(mutex_);
            cv_.wait_for(lock, kHoldBound, [&] { return released_ || marks_.count(name) > 0; });
            res.set_content("waited " + name, "text/plain");
        });
        server_.Get(R"(/mark/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            res.set_content("marked " + name, "text/plain");
            std::lock_guard<std::mutex> lock(mutex_);
            marks_.insert(name);
            cv_.notify_all();
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is ignored until the loop runs; the socket already listens, so
        // this only orders start and stop.
        while (!server_.is_running()) std::this_thread::yield();
    }

    ~LoopbackServer() {
        ReleaseHolds();
        server_.stop();
        thread_.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::vector<std::string> Journal() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return journal_;
    }

    void ReleaseHolds() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> journal_;
    std::set<std::string> marks_;
    bool released_ = false;
};

}  // namespace engine::testing_net
