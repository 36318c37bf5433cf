#include "LoopbackServer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/UrlPolicy.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using testing_net::LoopbackServer;

constexpr double kDt = 1.0 / 60.0;
// With the default 50 ms of simulated latency and 60 frames a second, a
// request sent before frame 1 completes in frame 3.
constexpr std::uint64_t kDueFrame = 3;

// A port on 127.0.0.1 that nothing listens on: bound, then closed again.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// A real clock that moves only when told: the network runs as under the wall
// clock (no waiting for answers), yet the test decides when frames happen.
class ManualClock final : public Clock {
public:
    double Now() override { return now_; }
    void Advance(double s) { now_ += s; }

private:
    double now_ = 0;
};

struct Completion {
    std::string tag;
    std::uint64_t frame = 0;
    HttpResponse response;
};

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override { MakeWorld(); }
    void TearDown() override { world.reset(); }

    void MakeWorld(std::unique_ptr<Clock> clock = nullptr) {
        world.reset();
        WorldOptions options;
        options.clock = std::move(clock);
        world = std::make_unique<World>(std::move(options));
        net = &NetworkSystem::Of(*world);
        done.clear();
    }

    HttpRequestHandle Send(const std::string& tag, HttpRequest request) {
        return net->Send(std::move(request), [this, tag](const HttpResponse& r) {
            done.push_back({tag, world->TimeData().frameCount, r});
        });
    }
    HttpRequestHandle Get(const std::string& tag, const std::string& url) {
        HttpRequest r;
        r.url = url;
        return Send(tag, std::move(r));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kDt);
    }

    const Completion* Find(const std::string& tag) const {
        for (const auto& c : done)
            if (c.tag == tag) return &c;
        return nullptr;
    }

    std::vector<std::string> Tags() const {
        std::vector<std::string> out;
        for (const auto& c : done) out.push_back(c.tag + "@" + std::to_string(c.frame));
        return out;
    }

    LoopbackServer server;
    std::unique_ptr<World> world;
    NetworkSystem* net = nullptr;
    std::vector<Completion> done;
};

TEST_F(NetworkTest, EachOutcomeArrivesOnceAtTheSimulatedLatency) {
    const int closed = ClosedPort();
    struct Case {
        const char* name;
        std::function<void(HttpRequest&)> make;
        HttpResult result;
        HttpError error;
        long status;
        std::optional<std::string> body;  // checked when given
        std::size_t bodySize;             // checked when no body is given
    };
    const std::string base = server.Url("");
    const Case cases[] = {
        {"success", [&](HttpRequest& r) { r.url = base + "/status/200"; }, HttpResult::Success, HttpError::None, 200,
         "status 200", 0},
        {"error status keeps its body", [&](HttpRequest& r) { r.url = base + "/status/404"; },
         HttpResult::ProtocolError, HttpError::None, 404, "status 404", 0},
        {"server error", [&](HttpRequest& r) { r.url = base + "/status/503"; }, HttpResult::ProtocolError,
         HttpError::None, 503, "status 503", 0},
        {"redirect handed back", [&](HttpRequest& r) { r.url = base + "/redirect"; }, HttpResult::Success,
         HttpError::None, 302, "moved", 0},
        {"post with header and body",
         [&](HttpRequest& r) {
             r.method = "POST";
             r.url = base + "/echo";
             r.headers = {{"X-Test", "abc"}};
             r.body = "hello";
         },
         HttpResult::Success, HttpError::None, 200, "POST|abc|hello", 0},
        {"put",
         [&](HttpRequest& r) {
             r.method = "PUT";
             r.url = base + "/echo";
             r.body = "{}";
         },
         HttpResult::Success, HttpError::None, 200, "PUT||{}", 0},
        {"delete",
         [&](HttpRequest& r) {
             r.method = "DELETE";
             r.url = base + "/echo";
         },
         HttpResult::Success, HttpError::None, 200, "DELETE||", 0},
        {"body exactly at the cap",
         [&](HttpRequest& r) {
             r.url = base + "/chunked/1000";
             r.maxBodyBytes = 1000;
         },
         HttpResult::Success, HttpError::None, 200, std::nullopt, 1000},
        {"declared body over the cap",
         [&](HttpRequest& r) {
             r.url = base + "/bytes/1001";
             r.maxBodyBytes = 1000;
         },
         HttpResult::DataProcessingError, HttpError::BodyTooLarge, 200, "", 0},
        {"chunked body over the cap",
         [&](HttpRequest& r) {
             r.url = base + "/chunked/20000";
             r.maxBodyBytes = 1000;
         },
         HttpResult::DataProcessingError, HttpError::BodyTooLarge, 200, "", 0},
        {"default cap is 1 MiB", [&](HttpRequest& r) { r.url = base + "/bytes/" + std::to_string((1 << 20) + 1); },
         HttpResult::DataProcessingError, HttpError::BodyTooLarge, 200, "", 0},
        {"a discarded body passes any cap and is not kept",
         [&](HttpRequest& r) {
             r.url = base + "/bytes/" + std::to_string((1 << 20) + 1);
             r.maxBodyBytes = 1000;
             r.discardBody = true;
         },
         HttpResult::Success, HttpError::None, 200, "", 0},
        {"a discarded chunked body passes any cap and is not kept",
         [&](HttpRequest& r) {
             r.url = base + "/chunked/20000";
             r.maxBodyBytes = 1000;
             r.discardBody = true;
         },
         HttpResult::Success, HttpError::None, 200, "", 0},
        {"a discarded error body is not kept either",
         [&](HttpRequest& r) {
             r.url = base + "/status/500";
             r.discardBody = true;
         },
         HttpResult::ProtocolError, HttpError::None, 500, "", 0},
        {"connection refused", [&](HttpRequest& r) { r.url = "http://127.0.0.1:" + std::to_string(closed) + "/"; },
         HttpResult::ConnectionError, HttpError::ConnectFailed, 0, "", 0},
        {"https to a plain server is not downgraded",
         [&](HttpRequest& r) { r.url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/status/200"; },
         HttpResult::ConnectionError, HttpError::Tls, 0, "", 0},
        {"server holds past the total time-out",
         [&](HttpRequest& r) {
             r.url = base + "/hold";
             r.timeoutSeconds = 0.2;
         },
         HttpResult::ConnectionError, HttpError::Timeout, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        HttpRequest request;
        c.make(request);
        auto handle = Send(c.name, request);
        EXPECT_TRUE(handle.Pending());
        Frames(static_cast<int>(kDueFrame) - 1);
        EXPECT_TRUE(done.empty()) << "completed before the simulated latency";
        Frames(10);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_FALSE(handle.Pending());
        const Completion& got = done[0];
        EXPECT_EQ(got.frame, kDueFrame);
        EXPECT_EQ(got.response.result, c.result) << EnumName(got.response.result) << " " << got.response.errorMessage;
        EXPECT_EQ(got.response.error, c.error) << EnumName(got.response.error);
        EXPECT_EQ(got.response.status, c.status);
        if (c.body) {
            EXPECT_EQ(got.response.body, *c.body);
        } else {
            EXPECT_EQ(got.response.body.size(), c.bodySize);
        }
        EXPECT_EQ(got.response.errorMessage.empty(), c.error == HttpError::None);
    }
}

TEST_F(NetworkTest, RedirectIsNotFollowed) {
    Get("redirect", server.Url("/redirect"));
    Frames(5);
    ASSERT_EQ(done.size(), 1u);
    ASSERT_NE(done[0].response.Header("Location"), nullptr);
    EXPECT_EQ(*done[0].response.Header("Location"), "/landing");
    EXPECT_EQ(server.Journal(), std::vector<std::string>{"GET /redirect"});
}

TEST_F(NetworkTest, OneConnectionServesRequestsOneAfterAnother) {
    for (int i = 0; i < 3; ++i) {
        Get("port", server.Url("/port"));
        Frames(static_cast<int>(kDueFrame));
    }
    ASSERT_EQ(done.size(), 3u);
    EXPECT_FALSE(done[0].response.body.empty());
    EXPECT_EQ(done[1].response.body, done[0].response.body);
    EXPECT_EQ(done[2].response.body, done[0].response.body);
}

TEST_F(NetworkTest, RefusedRequestsFailLocallyAndSendNothing) {
    const std::string port = std::to_string(server.Port());
    struct Case {
        const char* name;
        std::function<void(HttpRequest&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"file scheme", [](HttpRequest& r) { r.url = "file:///etc/hostname"; }, "scheme \"file\""},
        {"ftp scheme", [&](HttpRequest& r) { r.url = "ftp://127.0.0.1:" + port + "/"; }, "scheme \"ftp\""},
        {"plain http off this machine", [](HttpRequest& r) { r.url = "http://example.com/"; }, "only to this machine"},
        {"user info", [&](HttpRequest& r) { r.url = "http://player:secret@127.0.0.1:" + port + "/status/200"; },
         "user name"},
        {"too long",
         [&](HttpRequest& r) { r.url = "http://127.0.0.1:" + port + "/" + std::string(UrlPolicy::kMaxLength, 'a'); },
         "longer than 2048"},
        {"not a url", [](HttpRequest& r) { r.url = "status/200"; }, "not a URL"},
        {"header with a line break",
         [&](HttpRequest& r) {
             r.url = "http://127.0.0.1:" + port + "/echo";
             r.headers = {{"X-Test", "a\r\nX-Injected: 1"}};
         },
         "line break"},
        {"method outside the list",
         [&](HttpRequest& r) {
             r.method = "TRACE";
             r.url = "http://127.0.0.1:" + port + "/echo";
         },
         "method"},
        {"no time-out",
         [&](HttpRequest& r) {
             r.url = "http://127.0.0.1:" + port + "/echo";
             r.timeoutSeconds = 0;
         },
         "time-outs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        HttpRequest request;
        c.make(request);
        Send(c.name, request);
        EXPECT_TRUE(done.empty()) << "completed inside Send";
        Frames(static_cast<int>(kDueFrame) + 2);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].frame, kDueFrame);
        EXPECT_EQ(done[0].response.result, HttpResult::ConnectionError);
        EXPECT_EQ(done[0].response.error, HttpError::Refused);
        EXPECT_NE(done[0].response.errorMessage.find(c.reason), std::string::npos) << done[0].response.errorMessage;
    }
    EXPECT_TRUE(server.Journal().empty());
}

TEST_F(NetworkTest, CompletionsKeepSendOrderWhateverTheServerDoes) {
    struct Sent {
        const char* tag;
        const char* path;
        std::optional<double> latency;
    };
    struct Case {
        const char* name;
        std::vector<Sent> sent;
        std::vector<std::string> expected;  // tag@frame
    };
    const Case cases[] = {
        // The first answer reaches the client last: it is waited for.
        {"slow first answer",
         {{"a", "/wait/b", {}}, {"b", "/mark/b", {}}, {"c", "/status/200", {}}},
         {"a@3", "b@3", "c@3"}},
        // A later request with a shorter latency still comes after the earlier.
        {"shorter latency later",
         {{"a", "/status/200", 0.1}, {"b", "/status/201", 0.0}, {"c", "/status/202", 0.2}},
         {"a@6", "b@6", "c@12"}},
        {"zero latency is the next frame", {{"a", "/status/200", 0.0}}, {"a@1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice each: a scripted run gives the same log every time.
        for (int run = 0; run < 2; ++run) {
            MakeWorld();
            for (const auto& s : c.sent) {
                HttpRequest r;
                r.url = server.Url(s.path);
                r.simulatedLatencySeconds = s.latency;
                Send(s.tag, r);
            }
            Frames(15);
            EXPECT_EQ(Tags(), c.expected) << "run " << run;
        }
    }
}

TEST_F(NetworkTest, ARequestSentFromACallbackCompletesOnALaterFrame) {
    net->Settings().simulatedLatencySeconds = 0.0;
    HttpRequest first;
    first.url = server.Url("/status/200");
    net->Send(first, [this](const HttpResponse&) {
        done.push_back({"first", world->TimeData().frameCount, {}});
        Get("second", server.Url("/status/201"));
    });
    Frames(1);
    EXPECT_EQ(Tags(), std::vector<std::string>{"first@1"});
    Frames(1);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"first@1", "second@2"}));
}

TEST_F(NetworkTest, ACallbackThatThrowsIsLoggedAndTheNextStillRuns) {
    LogCapture log;
    HttpRequest r;
    r.url = server.Url("/status/200");
    net->Send(r, [](const HttpResponse&) { throw std::runtime_error("handler broke"); });
    Get("after", server.Url("/status/200"));
    Frames(5);
    EXPECT_EQ(Tags(), std::vector<std::string>{"after@3"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "handler broke"));
}

TEST_F(NetworkTest, CancelledRequestsDeliverNothing) {
    struct Case {
        const char* name;
        const char* path;
        int framesBeforeCancel;
    };
    const Case cases[] = {
        {"in flight", "/hold", 1},
        {"before the worker took it", "/status/200", 0},
        {"answered but not yet delivered", "/status/200", 2},
        {"refused by the policy", "ftp://127.0.0.1/", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        auto keep = std::make_shared<int>(0);
        HttpRequest r;
        r.url = std::string(c.path).find("://") != std::string::npos ? std::string(c.path) : server.Url(c.path);
        bool called = false;
        auto handle = net->Send(r, [keep, &called](const HttpResponse&) { called = true; });
        Frames(c.framesBeforeCancel);
        handle.Cancel();
        EXPECT_FALSE(handle.Pending());
        EXPECT_EQ(net->PendingCount(), 0u);
        EXPECT_EQ(keep.use_count(), 1) << "the callback was not released";
        Frames(10);
        EXPECT_FALSE(called);
        // The client goes on as before.
        Get("next", server.Url("/status/200"));
        Frames(5);
        EXPECT_EQ(done.size(), 1u);
    }
}

TEST_F(NetworkTest, CancelFromAnotherCallbackAndAfterCompletion) {
    HttpRequestHandle second;
    HttpRequest r;
    r.url = server.Url("/status/200");
    auto first = net->Send(r, [&](const HttpResponse&) {
        done.push_back({"first", world->TimeData().frameCount, {}});
        second.Cancel();  // due in the same frame, not yet delivered
    });
    second = Get("second", server.Url("/status/201"));
    Frames(5);
    EXPECT_EQ(Tags(), std::vector<std::string>{"first@3"});
    first.Cancel();  // completed already: nothing happens
    EXPECT_EQ(done.size(), 1u);
    HttpRequestHandle none;
    none.Cancel();
    EXPECT_FALSE(none.Pending());
}

TEST_F(NetworkTest, PendingRequestsAreDroppedWithTheirWorld) {
    auto keep = std::make_shared<int>(0);
    HttpRequest r;
    r.url = server.Url("/hold");
    bool called = false;
    auto handle = net->Send(r, [keep, &called](const HttpResponse&) { called = true; });
    Frames(1);
    world.reset();
    EXPECT_FALSE(called);
    EXPECT_EQ(keep.use_count(), 1);
    EXPECT_FALSE(handle.Pending());
    handle.Cancel();  // its world is gone: nothing happens
}

TEST_F(NetworkTest, UnderARealClockWhatHasArrivedIsDeliveredAndNothingIsAwaited) {
    auto clock = std::make_unique<ManualClock>();
    ManualClock* manual = clock.get();
    MakeWorld(std::move(clock));
    auto tick = [&] {
        manual->Advance(kDt);
        world->Tick();
    };
    auto tickUntil = [&](const std::function<bool()>& ready) {
        auto bound = std::chrono::steady_clock::now() + LoopbackServer::kHoldBound;
        while (!ready() && std::chrono::steady_clock::now() < bound) {
            tick();
            std::this_thread::yield();
        }
        return ready();
    };
    Get("held", server.Url("/hold"));
    Get("quick", server.Url("/status/200"));
    // The later, quick answer is not kept waiting for the held one.
    ASSERT_TRUE(tickUntil([&] { return Find("quick") != nullptr; }));
    EXPECT_EQ(Find("held"), nullptr);
    EXPECT_EQ(net->PendingCount(), 1u);
    server.ReleaseHolds();
    ASSERT_TRUE(tickUntil([&] { return Find("held") != nullptr; }));
    EXPECT_EQ(Find("held")->response.body, "held");
}

}  // namespace
}  // namespace engine
