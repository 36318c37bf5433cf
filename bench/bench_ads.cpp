// What an ad show and a notification cost: a full-screen show from the request
// to its completion callback on loopback (the ad's own duration set to 0, so
// only the client, the HTTP round trip and the frame phases count), and
// posting one notification, written to the data folder, among 256 kept.
#include "engine/EngineClasses.h"
#include "engine/core/World.h"
#include "engine/services/AdsClient.h"
#include "engine/services/Application.h"
#include "engine/services/LocalNotifications.h"
#include "game/GameClasses.h"
#include "server/ServicesServer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct Listener final : engine::AdsInitializationListener, engine::AdsLoadListener, engine::AdsShowListener {
    bool ready = false, loaded = false, done = false;
    void OnInitializationComplete() override { ready = true; }
    void OnInitializationFailed(engine::AdsInitializationError, const std::string&) override {}
    void OnAdLoaded(const std::string&) override { loaded = true; }
    void OnAdFailedToLoad(const std::string&, engine::AdsLoadError, const std::string&) override {}
    void OnAdShowFailure(const std::string&, engine::AdsShowError, const std::string&) override { done = true; }
    void OnAdShowStart(const std::string&) override {}
    void OnAdShowClick(const std::string&) override {}
    void OnAdShowComplete(const std::string&, engine::AdsShowCompletionState) override { done = true; }
};

void Until(engine::World& world, const bool& flag) {
    for (int i = 0; i < 100 && !flag; ++i) world.Step(0.05);
}

void BM_RewardedShowToCompletion(benchmark::State& state) {
    server::ServicesOptions options;
    options.seed = nlohmann::json::parse(
        R"({"ads": {"units": {"Rewarded_Bench": {"type": "rewarded", "durationMs": 0}}}})");
    server::ServicesServer services(std::move(options));
    std::string base = services.Start();
    engine::World world;
    engine::RegisterEngineClasses();
    engine::AdsClient::SetBaseUrl(base);
    Listener l;
    engine::AdsClient::Initialize("bench-game", true, &l);
    Until(world, l.ready);
    for (auto _ : state) {
        state.PauseTiming();
        l.loaded = false;
        engine::AdsClient::Load("Rewarded_Bench", &l);
        Until(world, l.loaded);
        l.done = false;
        state.ResumeTiming();
        engine::AdsClient::Show("Rewarded_Bench", &l);
        Until(world, l.done);
    }
    services.Stop();
}
BENCHMARK(BM_RewardedShowToCompletion)->Unit(benchmark::kMicrosecond);

void BM_PostNotificationAmong256(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("lantern-bench-notify-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::World world;
    engine::Application::SetDataPath(dir.string());
    engine::LocalNotifications::SetWallClockBase(1'800'000'000'000);
    engine::LocalNotifications::RegisterChannel({"bench", "Bench", "", 4});
    engine::LocalNotification n;
    n.title = "The ghosts are back";
    n.text = "Your lantern is waiting. Come back and play!";
    n.fireTimeMs = engine::LocalNotifications::NowMs() + 3'600'000;
    // The list is full, so each post also drops the earliest: the steady state of a busy device.
    for (std::size_t i = 0; i < engine::LocalNotifications::kMaxPending; ++i) engine::LocalNotifications::Send(n, "bench");
    for (auto _ : state) benchmark::DoNotOptimize(engine::LocalNotifications::Send(n, "bench"));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PostNotificationAmong256)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
