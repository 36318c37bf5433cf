// Loading a shipped chapter as the story does (its environment scene, then
// the chapter added) until its navigation is ready to walk, against reading
// and parsing the JSON of its two files, both measured in turn in one run.
// `ratio` is the load over the parse; the target is at most 10.
//
// The first load is into a fresh world, which has to bake the chapter's
// navigation mesh; the reload loads the same chapter again into the world
// that already holds it, where the bake of the same sources is reused.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ThreadClock.h"
#include "engine/EngineClasses.h"
#include "engine/core/ContentJson.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneRuntime.h"
#include "game/GameClasses.h"

namespace {

using bench_support::ThreadSeconds;

std::unique_ptr<engine::World> OpenWorld() {
    auto world = std::make_unique<engine::World>();
    world->Assets().Open(LANTERN_CONTENT_DIR);
    world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    return world;
}

std::filesystem::path SceneFile(const std::string& name) {
    return std::filesystem::path(LANTERN_CONTENT_DIR) / "scenes" / (name + ".json");
}

// Both files read and parsed, as the load does before it builds anything.
void Parse(const std::string& env, const std::string& story) {
    benchmark::DoNotOptimize(engine::ReadContentFile(SceneFile(env)));
    benchmark::DoNotOptimize(engine::ReadContentFile(SceneFile(story)));
}

// The load counts until the mesh is there: a bake put off to first use is still the load's.
void Load(engine::World& world, const std::string& env, const std::string& story) {
    world.Scenes().LoadNow(env, engine::LoadSceneMode::Single);
    world.Scenes().LoadNow(story, engine::LoadSceneMode::Additive);
    benchmark::DoNotOptimize(engine::NavMeshSystem::Of(world).Navigation().HasMesh());
}

void ChapterLoadOverParse(benchmark::State& state, const std::string& env, const std::string& story, bool reload) {
    engine::RegisterEngineClasses();
    RegisterGameClasses();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    std::unique_ptr<engine::World> world = OpenWorld();
    if (reload) Load(*world, env, story);
    double loadSeconds = 0.0;
    double parseSeconds = 0.0;
    for (auto _ : state) {
        if (!reload) {
            state.PauseTiming();
            world.reset();
            engine::PlayerPrefs::DeleteAll();
            world = OpenWorld();
            state.ResumeTiming();
        }
        const double t0 = ThreadSeconds();
        Load(*world, env, story);
        const double t1 = ThreadSeconds();
        Parse(env, story);
        const double t2 = ThreadSeconds();
        loadSeconds += t1 - t0;
        parseSeconds += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = loadSeconds * 1e3 / n;
    state.counters["parse_ms"] = parseSeconds * 1e3 / n;
    state.counters["ratio"] = parseSeconds > 0.0 ? loadSeconds / parseSeconds : 0.0;
    state.counters["bakes"] = double(engine::NavMeshSystem::Of(*world).BakeCount());
    world.reset();
    engine::PlayerPrefs::DeleteAll();
}

void BM_Chapter1LoadOverParse(benchmark::State& state) {
    ChapterLoadOverParse(state, "Chapter1Env", "Chapter1", false);
}
void BM_Chapter2LoadOverParse(benchmark::State& state) {
    ChapterLoadOverParse(state, "Chapter2Env", "Chapter2", false);
}
void BM_Chapter1ReloadOverParse(benchmark::State& state) {
    ChapterLoadOverParse(state, "Chapter1Env", "Chapter1", true);
}
void BM_Chapter2ReloadOverParse(benchmark::State& state) {
    ChapterLoadOverParse(state, "Chapter2Env", "Chapter2", true);
}
BENCHMARK(BM_Chapter1LoadOverParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter2LoadOverParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter1ReloadOverParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter2ReloadOverParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
