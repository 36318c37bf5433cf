// What the engine's frame costs against the same work done bare, both sides
// measured in turn in one run (`ratio` is the engine's over the bare one):
// - components that update, against a virtual call on as many heap objects
//   made one after the other (target: at most 1.1, and flat per component
//   from 1,000 to 100,000);
// - routines that wait a frame, against resuming as many bare coroutines
//   (target: at most 1.5).
// Both engine sides are built as a scene is: each component right after its
// object, so where components land in memory is part of what is measured.
// Medians of three repetitions.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "ThreadClock.h"
#include "engine/core/CoreClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/SceneRuntime.h"

namespace benchlayout {

using bench_support::ThreadSeconds;

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner, engine::Component)

public:
    void Update() override { angle += 1.0f; }
    float angle = 0.0f;
};

class Holder : public engine::Component {
    ENGINE_COMPONENT(Holder, engine::Component)
};

// The bare side: the same per-object work behind a virtual call. Seeing its
// only implementation, the compiler would check the table pointer and inline
// the body, which no engine frame can do; kept out of line, each object costs
// a call, as a component does.
struct BareBase {
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};
struct BareSpinner final : BareBase {
    [[gnu::noinline]] void Update() override { angle += 1.0f; }
    float angle = 0.0f;
};

constexpr double kDt = 1.0 / 60.0;

std::unique_ptr<engine::World> MakeWorld() {
    engine::RegisterCoreClasses();
    engine::ClassRegistry::Register<Spinner>();
    engine::ClassRegistry::Register<Holder>();
    auto world = std::make_unique<engine::World>();
    world->Scenes().CreateScene("Bench");
    return world;
}

void BM_UpdateFrameOverBareLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    // The bare objects first, on a heap nothing has been freed to yet: the
    // best a heap does, one right after the other.
    std::vector<std::unique_ptr<BareBase>> bare;
    bare.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) bare.push_back(std::make_unique<BareSpinner>());
    auto world = MakeWorld();
    for (int i = 0; i < n; ++i) world->CreateGameObject("Spinner")->AddComponent<Spinner>();
    world->Step(kDt);  // every Start out of the way
    double engineSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        world->Step(kDt);
        const double t1 = ThreadSeconds();
        for (const auto& b : bare) b->Update();
        benchmark::ClobberMemory();
        const double t2 = ThreadSeconds();
        engineSeconds += t1 - t0;
        bareSeconds += t2 - t1;
    }
    const double frames = double(state.iterations());
    state.counters["engine_ns/component"] = engineSeconds * 1e9 / frames / n;
    state.counters["bare_ns/object"] = bareSeconds * 1e9 / frames / n;
    state.counters["ratio"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
}
BENCHMARK(BM_UpdateFrameOverBareLoop)
    ->ArgName("components")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

engine::Routine EveryFrame() {
    for (;;) co_await engine::WaitForFrame{};
}

// The bare side: a coroutine that only suspends, resumed by its handle.
struct BareRoutine {
    struct promise_type {
        BareRoutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};
BareRoutine BareEveryFrame() {
    for (;;) co_await std::suspend_always{};
}

void BM_RoutinesOverBareCoroutines(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<std::coroutine_handle<>> bare;
    bare.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) bare.push_back(BareEveryFrame().handle);
    auto world = MakeWorld();
    for (int i = 0; i < n; ++i) world->CreateGameObject("Holder")->AddComponent<Holder>()->StartCoroutine(EveryFrame());
    world->Step(kDt);
    double engineSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        world->Step(kDt);
        const double t1 = ThreadSeconds();
        for (std::coroutine_handle<> h : bare) h.resume();
        const double t2 = ThreadSeconds();
        engineSeconds += t1 - t0;
        bareSeconds += t2 - t1;
    }
    for (std::coroutine_handle<> h : bare) h.destroy();
    const double frames = double(state.iterations());
    state.counters["engine_ns/routine"] = engineSeconds * 1e9 / frames / n;
    state.counters["bare_ns/coroutine"] = bareSeconds * 1e9 / frames / n;
    state.counters["ratio"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
    state.counters["routines"] = double(world->RunningRoutineCount());
}
BENCHMARK(BM_RoutinesOverBareCoroutines)
    ->ArgName("routines")
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace benchlayout

BENCHMARK_MAIN();
