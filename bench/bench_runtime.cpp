// The runtime's own overhead, each beside the bare loop it stands on, in one
// binary and one run so the ratios compare like with like:
//   - a frame of 10,000 updating components against a virtual call over as
//     many heap objects;
//   - 10,000 routines waiting a frame against as many bare coroutine resumes;
//   - tearing a world down (and unloading a scene) with N roots, which must
//     grow linearly with N.
#include "engine/core/CoreClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/SceneRuntime.h"

#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

namespace benchruntime {

constexpr int kCount = 10000;

// ---------------------------------------------------------------- updating components

class Ticker : public engine::Component {
    ENGINE_COMPONENT(Ticker, engine::Component)

public:
    void Update() override { ticks += 1; }
    int ticks = 0;
};

// The same work as Ticker, on a plain polymorphic object.
struct BareBase {
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};
struct BareTicker final : BareBase {
    void Update() override { ticks += 1; }
    int ticks = 0;
};

void RegisterClasses() {
    engine::RegisterCoreClasses();
    engine::ClassRegistry::Register<Ticker>();
}

void BM_UpdateFrame_Components(benchmark::State& state) {
    RegisterClasses();
    engine::World world;
    for (int i = 0; i < kCount; ++i) world.CreateGameObject("Ticker")->AddComponent<Ticker>();
    world.Step(1.0 / 60.0);  // every Start out of the way
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UpdateFrame_Components)->Unit(benchmark::kMicrosecond);

void BM_UpdateFrame_BareVirtual(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> objects;
    // Allocated among other objects of a similar size, as components are
    // among their game objects and transforms.
    std::vector<std::unique_ptr<char[]>> neighbours;
    for (int i = 0; i < kCount; ++i) {
        neighbours.push_back(std::make_unique<char[]>(200));
        objects.push_back(std::make_unique<BareTicker>());
    }
    std::vector<BareBase*> list;
    for (auto& o : objects) list.push_back(o.get());
    for (auto _ : state) {
        for (BareBase* o : list) o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UpdateFrame_BareVirtual)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- routines

engine::Routine EveryFrame() {
    for (;;) co_await engine::WaitForFrame{};
}

void BM_WaitFrame_Routines(benchmark::State& state) {
    RegisterClasses();
    engine::World world;
    auto* owner = world.CreateGameObject("Owner")->AddComponent<Ticker>();
    owner->SetEnabled(false);  // only the routines run
    for (int i = 0; i < kCount; ++i) owner->StartCoroutine(EveryFrame());
    world.Step(1.0 / 60.0);
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_WaitFrame_Routines)->Unit(benchmark::kMicrosecond);

struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() {
            return BareCoroutine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

BareCoroutine BareEveryFrame() {
    for (;;) co_await std::suspend_always{};
}

void BM_WaitFrame_BareCoroutines(benchmark::State& state) {
    std::vector<std::coroutine_handle<BareCoroutine::promise_type>> handles;
    for (int i = 0; i < kCount; ++i) handles.push_back(BareEveryFrame().handle);
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : handles) h.destroy();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_WaitFrame_BareCoroutines)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- teardown

// A world with state.range(0) root objects torn down (the world built
// outside the timing): the time per root must stay flat as the count grows.
void BM_TeardownRoots(benchmark::State& state) {
    RegisterClasses();
    const auto roots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        for (int i = 0; i < roots; ++i) world->CreateGameObject("Root");
        state.ResumeTiming();
        world.reset();
    }
    state.SetItemsProcessed(state.iterations() * roots);
}
BENCHMARK(BM_TeardownRoots)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace benchruntime

BENCHMARK_MAIN();
