// Loading a shipped chapter as the story does (its environment scene, then
// the chapter added) until its navigation is ready to walk, against reading
// and parsing the JSON of its two files, both measured in turn in one run.
// `ratio` is the load over the parse; the target is at most 10.
//
// The first load is into a fresh world: with the shipped content it adds the
// chapter's shipped navigation tiles; the "Baking" rows load a copy of the
// content without content/nav/, so the mesh is baked with Recast as for a
// scene nothing was shipped for. The reload loads the same chapter again into
// the world that already holds it, where the mesh of the same sources is kept.
//
// The play-through rows play the whole shipped play-through script from the
// first scene, 240 s of 1/60 s frames, and report the longest frame and the
// longest but the first (milliseconds of thread time), with and without the
// shipped bakes. They report; the target is no frame but the first over 5 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ThreadClock.h"
#include "engine/EngineClasses.h"
#include "engine/core/ContentJson.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "game/GameClasses.h"

namespace {

using bench_support::ThreadSeconds;

namespace fs = std::filesystem;

// The shipped content without its navigation bakes, made once per run.
const fs::path& UnbakedContent() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / "lantern-bench-unbaked-content";
        fs::remove_all(d);
        fs::copy(LANTERN_CONTENT_DIR, d, fs::copy_options::recursive);
        fs::remove_all(d / "nav");
        return d;
    }();
    return dir;
}

const fs::path& Content(bool shipped) {
    static const fs::path dir = LANTERN_CONTENT_DIR;
    return shipped ? dir : UnbakedContent();
}

std::unique_ptr<engine::World> OpenWorld(bool shipped) {
    auto world = std::make_unique<engine::World>();
    world->Assets().Open(Content(shipped));
    world->Scenes().OpenBuildList(Content(shipped));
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

void ChapterLoadOverParse(benchmark::State& state, const std::string& env, const std::string& story, bool reload,
                          bool shipped = true) {
    engine::RegisterEngineClasses();
    RegisterGameClasses();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    std::unique_ptr<engine::World> world = OpenWorld(shipped);
    if (reload) Load(*world, env, story);
    double loadSeconds = 0.0;
    double parseSeconds = 0.0;
    for (auto _ : state) {
        if (!reload) {
            state.PauseTiming();
            world.reset();
            engine::PlayerPrefs::DeleteAll();
            world = OpenWorld(shipped);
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
    state.counters["shipped"] = double(engine::NavMeshSystem::Of(*world).ShippedCount());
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
void BM_Chapter1BakingLoadOverParse(benchmark::State& state) {
    ChapterLoadOverParse(state, "Chapter1Env", "Chapter1", false, false);
}
void BM_Chapter2BakingLoadOverParse(benchmark::State& state) {
    ChapterLoadOverParse(state, "Chapter2Env", "Chapter2", false, false);
}

// The whole play-through, frame by frame, as the program plays it headless.
void PlayThroughFrames(benchmark::State& state, bool shipped) {
    engine::RegisterEngineClasses();
    RegisterGameClasses();
    double longest = 0.0, longestButFirst = 0.0;
    int longestFrame = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        std::unique_ptr<engine::World> world = OpenWorld(shipped);
        int loads = 0;
        engine::SceneManager::SceneLoaded(*world).Subscribe(&loads, [&](engine::Scene&, engine::LoadSceneMode) { ++loads; });
        world->Scenes().LoadNow(world->Scenes().BuildList().front(), engine::LoadSceneMode::Single);
        // A recorded script: it plays its own frames.
        const std::vector<double> steps =
            engine::ScriptedInputSource::Play(*world, fs::path(LANTERN_CONTENT_DIR) / "input" / "FullPlayThrough.json")
                .Frames();
        longest = longestButFirst = 0.0;
        double played = 0.0;
        for (int frame = 0; played + 1e-9 < 240.0; ++frame) {
            const double dt = frame < int(steps.size()) ? steps[std::size_t(frame)] : 1.0 / 60.0;
            played += dt;
            const double t0 = ThreadSeconds();
            world->Step(dt);
            const double t = ThreadSeconds() - t0;
            if (t > longest) {
                longest = t;
                longestFrame = frame;
            }
            if (frame > 0) longestButFirst = std::max(longestButFirst, t);
        }
        state.counters["bakes"] = double(engine::NavMeshSystem::Of(*world).BakeCount());
        state.counters["shipped"] = double(engine::NavMeshSystem::Of(*world).ShippedCount());
        state.counters["scene_loads"] = double(loads);
        world.reset();
    }
    engine::PlayerPrefs::DeleteAll();
    state.counters["longest_ms"] = longest * 1e3;
    state.counters["longest_but_first_ms"] = longestButFirst * 1e3;
    state.counters["longest_frame"] = double(longestFrame);
}
void BM_PlayThroughFrames(benchmark::State& state) {
    PlayThroughFrames(state, true);
}
void BM_PlayThroughFramesBaking(benchmark::State& state) {
    PlayThroughFrames(state, false);
}

BENCHMARK(BM_Chapter1LoadOverParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter1BakingLoadOverParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter2BakingLoadOverParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter2LoadOverParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter1ReloadOverParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter2ReloadOverParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayThroughFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayThroughFramesBaking)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
