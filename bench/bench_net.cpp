// What the network costs a frame: the network phase with nothing queued, and
// a GET to a loopback server on a kept connection, from sending to the
// callback, through the frame phase that delivers it.
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <string>
#include <thread>

namespace {

// The network phase of a frame when no request is outstanding.
void BM_NetworkPhaseIdle(benchmark::State& state) {
    engine::World world;
    engine::System* network = &engine::NetworkSystem::Of(world);
    for (auto _ : state) {
        network->FrameStart(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NetworkPhaseIdle);

class PingServer {
public:
    PingServer() {
        // Headers and body go out as separate writes; without this a kept
        // connection waits on the peer's delayed acknowledgement each time.
        server_.set_tcp_nodelay(true);
        server_.Get("/ping",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~PingServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ping"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Send, then one frame: with no simulated latency the frame waits for the
// answer and delivers it, so one iteration is one whole round trip.
void BM_LoopbackGetRoundTrip(benchmark::State& state) {
    PingServer server;
    engine::World world;
    engine::NetworkSystem& network = engine::NetworkSystem::Of(world);
    network.Settings().simulatedLatencySeconds = 0.0;
    engine::HttpRequest request;
    request.url = server.Url();
    int answered = 0;
    auto onDone = [&](const engine::HttpResponse& r) { answered += r.Ok() ? 1 : 0; };
    // The first request opens the connection; the measured ones reuse it.
    network.Send(request, onDone);
    world.Step(1.0 / 60.0);
    answered = 0;
    for (auto _ : state) {
        network.Send(request, onDone);
        world.Step(1.0 / 60.0);
    }
    if (answered != static_cast<int>(state.iterations())) state.SkipWithError("a request was not answered");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoopbackGetRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
