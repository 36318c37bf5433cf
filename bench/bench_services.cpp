// What the game services cost: a task created, completed and resumed in the
// task phase, and a remote configuration of 100 values fetched from the
// services server on loopback and applied to 100 entries.
#include "engine/EngineClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"
#include "engine/services/GameServices.h"
#include "game/GameClasses.h"
#include "game/online/RemoteConfigManager.h"
#include "server/ServicesServer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

engine::Task<int> AwaitOne(engine::Task<int> source) {
    int v = co_await source;
    co_return v + 1;
}

// A task awaiting another that a source completes; one step of the world's
// task phase (inside a frame) resumes it. The frame itself is measured
// alone below, so the difference is the task's own cost.
void BM_TaskCreateCompleteResume(benchmark::State& state) {
    engine::World world;
    int sum = 0;
    for (auto _ : state) {
        engine::TaskSource<int> source;
        auto task = AwaitOne(source.GetTask());
        source.SetValue(1);
        world.Step(1.0 / 60.0);
        sum += task.Value();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TaskCreateCompleteResume);

void BM_EmptyFrame(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) world.Step(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

void BM_ConfigFetchApply100(benchmark::State& state) {
    nlohmann::json settings = nlohmann::json::object();
    for (int i = 0; i < 100; ++i) settings["value" + std::to_string(i)] = i;
    server::ServicesOptions options;
    options.seed = {{"leaderboards", nlohmann::json::array()}, {"settings", settings}};
    server::ServicesServer services(options);
    std::string base = services.Start();

    engine::World world;
    engine::RegisterEngineClasses();
    RegisterGameClasses();
    auto& client = engine::GameServices::Of(world);
    client.Settings().baseUrl = base;
    engine::NetworkSystem::Of(world).Settings().simulatedLatencySeconds = 0.0;
    auto signIn = client.SignInAnonymouslyAsync();
    while (!signIn.IsDone()) world.Step(1.0 / 60.0);

    auto* manager = world.CreateGameObject("RemoteConfig")->AddComponent<RemoteConfigManager>();
    for (int i = 0; i < 100; ++i) {
        RemoteConfigManager::RCValue v;
        v.key = "value" + std::to_string(i);
        v.valueType = RemoteConfigManager::RCType::Int;
        manager->rCValues.push_back(std::move(v));
    }
    manager->SubToFetchData();
    for (auto _ : state) {
        auto fetch = client.FetchConfigsAsync(nlohmann::json::object(), nlohmann::json::object());
        while (!fetch.IsDone()) world.Step(1.0 / 60.0);
        if (fetch.Failed()) state.SkipWithError(fetch.Error().c_str());
    }
    benchmark::DoNotOptimize(manager->rCValues[99].intValue.Value);
    services.Stop();
}
BENCHMARK(BM_ConfigFetchApply100)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
