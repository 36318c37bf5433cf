#include "engine/net/ConnectivityProbe.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

// Upper bound for waits on loopback; only reached when something is wrong.
constexpr auto kHangBound = 10s;

std::string Url(int port, const std::string& path = "/") {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// A loopback listening socket on an ephemeral port that never accepts on its own:
// connections complete in the kernel backlog and then hear nothing.
class RawListener {
public:
    RawListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(listen(fd_, 8), 0);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~RawListener() {
        if (fd_ >= 0) close(fd_);
    }
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    int Port() const { return port_; }
    // Waits (bounded) for a client and returns its socket, or -1.
    int Accept() const {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kHangBound).count())) != 1) return -1;
        return accept(fd_, nullptr, nullptr);
    }
    void Close() {
        close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An HTTP server on 127.0.0.1 run on its own thread for the length of a test.
class ProbeTest : public ::testing::Test {
protected:
    static constexpr size_t kLargeBodyBytes = 50u * 1024u * 1024u;

    void SetUp() override {
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("a body the probe has no use for", "text/plain");
        });
        server_.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                kLargeBodyBytes, "application/octet-stream",
                [this](size_t offset, size_t length, httplib::DataSink& sink) {
                    static const std::string chunk(64 * 1024, 'x');
                    size_t n = std::min(length, chunk.size());
                    if (!sink.write(chunk.data(), n)) return false;
                    bytesServed_ = offset + n;
                    return true;
                },
                [this](bool success) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    largeDone_ = true;
                    largeCompleted_ = success;
                    cv_.notify_all();
                });
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/landing"); });
        server_.Get("/landing", [this](const httplib::Request&, httplib::Response&) { ++landed_; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is ignored until the loop runs; the socket already listens, so
        // this only orders start and stop.
        while (!server_.is_running()) std::this_thread::yield();
    }

    void TearDown() override {
        server_.stop();
        thread_.join();
        ConnectivityProbe::Settings() = ConnectivitySettings{};
    }

    // Runs the probe on a worker so a probe that ignores its time-out fails the
    // test instead of hanging it.
    static bool ProbeWithin(const std::string& url, double timeoutSeconds) {
        auto result =
            std::async(std::launch::async, [=] { return ConnectivityProbe::IsReachable(url, timeoutSeconds); });
        if (result.wait_for(kHangBound) != std::future_status::ready) {
            ADD_FAILURE() << "probe of " << url << " did not return";
            return false;
        }
        return result.get();
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<size_t> bytesServed_{0};
    std::atomic<int> landed_{0};
    std::mutex mutex_;
    std::condition_variable cv_;
    bool largeDone_ = false;
    bool largeCompleted_ = false;
};

TEST_F(ProbeTest, StatusBelow400IsReachableAndErrorsAreNot) {
    struct Case {
        int status;
        bool reachable;
    } cases[] = {{200, true},  {204, true},  {302, true},  {399, true},
                 {400, false}, {404, false}, {500, false}, {503, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProbeWithin(Url(port_, "/status/" + std::to_string(c.status)), 2.0), c.reachable) << c.status;
    }
}

TEST_F(ProbeTest, FailuresAreFalseAndLogNothing) {
    int closedPort;
    {
        RawListener gone;
        closedPort = gone.Port();
    }
    struct Case {
        const char* name;
        std::string url;
        double timeoutSeconds;
    } cases[] = {
        {"closed port", Url(closedPort), 2.0},
        {"zero time-out", Url(port_, "/status/200"), 0.0},
        {"negative time-out", Url(port_, "/status/200"), -1.0},
        {"not a url", "not a url at all", 2.0},
        {"not http", "file:///etc/hostname", 2.0},
        {"plain http off this machine", "http://example.com/", 2.0},
        {"user info", "http://user:pw@127.0.0.1:" + std::to_string(port_) + "/status/200", 2.0},
    };
    LogCapture log;
    for (const auto& c : cases) EXPECT_FALSE(ProbeWithin(c.url, c.timeoutSeconds)) << c.name;
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ProbeTest, RedirectIsAnAnswerAndIsNotFollowed) {
    EXPECT_TRUE(ProbeWithin(Url(port_, "/moved"), 2.0));
    EXPECT_EQ(landed_.load(), 0);
}

TEST_F(ProbeTest, LargeBodyIsNotDownloaded) {
    EXPECT_TRUE(ProbeWithin(Url(port_, "/large"), 5.0));
    std::unique_lock<std::mutex> lock(mutex_);
    ASSERT_TRUE(cv_.wait_for(lock, kHangBound, [this] { return largeDone_; }));
    // The server gave up because the client went away, after at most what the
    // loopback socket buffers absorb.
    EXPECT_FALSE(largeCompleted_);
    EXPECT_LT(bytesServed_.load(), kLargeBodyBytes / 4) << bytesServed_.load();
}

TEST_F(ProbeTest, ServerThatNeverAnswersIsFalseWithinTheTimeOut) {
    RawListener silent;
    EXPECT_FALSE(ProbeWithin(Url(silent.Port()), 0.3));
}

// The probe runs on the main thread, so its bound is how long a frame can
// stall: a longer time-out asked for is cut to it, connect included.
TEST_F(ProbeTest, ALongerTimeOutIsCutToTheProbesBound) {
    RawListener silent;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ProbeWithin(Url(silent.Port()), 5.0));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The allowance is for a loaded machine's scheduling, not for the probe.
    EXPECT_LT(took, ConnectivityProbe::kLongestSeconds + 0.25);
}

TEST_F(ProbeTest, SettingsTakeATimeOutUpToTheBoundAndRefuseTheRest) {
    struct Case {
        const char* timeout;
        bool taken;
    } cases[] = {{"0.25", true}, {"1", true},   {"1.5", false},  {"5", false},
                 {"0", false},   {"-1", false}, {"\"1\"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeout);
        ConnectivityProbe::Settings() = ConnectivitySettings{};
        const Json config = Json::parse(std::string(R"({"connectivityProbe": {"timeoutSeconds": )") + c.timeout + "}}");
        if (c.taken) {
            ConnectivityProbe::ApplyConfig(config, "config.json");
            EXPECT_EQ(ConnectivityProbe::Settings().timeoutSeconds, std::stod(c.timeout));
        } else {
            try {
                ConnectivityProbe::ApplyConfig(config, "config.json");
                ADD_FAILURE() << "taken";
            } catch (const ContentError& e) {
                EXPECT_NE(std::string(e.what()).find("config.json: connectivityProbe.timeoutSeconds"),
                          std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(ConnectivityProbe::Settings().timeoutSeconds, ConnectivitySettings{}.timeoutSeconds)
                << "a refused file leaves the settings alone";
        }
    }
}

TEST_F(ProbeTest, ConnectionIsClosedAfterTheProbe) {
    // Even a server inviting keep-alive sees the connection end.
    RawListener listener;
    auto served = std::async(std::launch::async, [&] {
        int client = listener.Accept();
        if (client < 0) return -1;
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: keep-alive\r\n\r\n";
        send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        return client;
    });
    EXPECT_TRUE(ProbeWithin(Url(listener.Port()), 2.0));
    ASSERT_EQ(served.wait_for(kHangBound), std::future_status::ready);
    int client = served.get();
    ASSERT_GE(client, 0);
    pollfd p{client, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kHangBound).count())), 1);
    char byte;
    EXPECT_EQ(recv(client, &byte, 1, MSG_DONTWAIT), 0);  // orderly close by the probe
    close(client);
}

TEST_F(ProbeTest, InternetAvailableUsesTheSettings) {
    EXPECT_EQ(ConnectivityProbe::Settings().url, "https://example.com/");
    EXPECT_EQ(ConnectivityProbe::Settings().timeoutSeconds, ConnectivityProbe::kLongestSeconds);
    ConnectivityProbe::Settings().url = Url(port_, "/status/200");
    ConnectivityProbe::Settings().timeoutSeconds = 2.0;
    EXPECT_TRUE(ConnectivityProbe::IsInternetAvailable());
    ConnectivityProbe::Settings().url = Url(port_, "/status/404");
    EXPECT_FALSE(ConnectivityProbe::IsInternetAvailable());
}

}  // namespace
}  // namespace engine
