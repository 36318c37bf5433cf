// What loading costs against the shape of the file: one parent chain as deep
// as the file is long, against as many objects in a flat list. Both must grow
// linearly (the fitted complexity below reads O(N)), and the deep chain must
// cost about what the flat list does.
#include "engine/core/CoreClasses.h"
#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneRuntime.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace benchcontent {

constexpr int kSizes[] = {5000, 10000, 20000, 40000};

// Scenes "Deep<N>" (object i the child of object i - 1) and "Flat<N>" (all roots).
class Content {
public:
    Content() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lantern-bench-content-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        std::string build = R"({"scenes": ["Empty")";
        Write("scenes/Empty.json", R"({"objects": []})");
        for (int n : kSizes) {
            for (bool deep : {true, false}) {
                std::string name = (deep ? "Deep" : "Flat") + std::to_string(n);
                build += R"(, ")" + name + '"';
                std::string text = R"({"objects": [)";
                for (int i = 0; i < n; ++i) {
                    text += i ? ",\n" : "\n";
                    text += R"({"id": "o)" + std::to_string(i) + '"';
                    if (deep && i > 0) text += R"(, "parent": "o)" + std::to_string(i - 1) + '"';
                    text += R"(, "transform": {"position": [0, 1, 0]}})";
                }
                Write("scenes/" + name + ".json", text + "\n]}");
            }
        }
        Write("build.json", build + "]}");
    }
    ~Content() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    void Write(const std::string& rel, const std::string& text) {
        auto p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::filesystem::path dir_;
};

const Content& SharedContent() {
    static Content content;
    return content;
}

// Reading, parsing, building and activating the scene; making and tearing
// down the world stays outside the timing.
void LoadScene(benchmark::State& state, const char* shape) {
    engine::RegisterCoreClasses();
    const std::string name = shape + std::to_string(state.range(0));
    std::unique_ptr<engine::World> world;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        world = std::make_unique<engine::World>();
        world->Assets().Open(SharedContent().Dir());
        world->Scenes().OpenBuildList(SharedContent().Dir());
        state.ResumeTiming();
        world->Scenes().LoadNow(name, engine::LoadSceneMode::Single);
    }
    state.SetComplexityN(state.range(0));
}

void BM_LoadDeepChain(benchmark::State& state) { LoadScene(state, "Deep"); }
void BM_LoadFlatList(benchmark::State& state) { LoadScene(state, "Flat"); }

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : kSizes) b->Arg(n);
    b->ArgName("objects")->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}
BENCHMARK(BM_LoadDeepChain)->Apply(Sizes);
BENCHMARK(BM_LoadFlatList)->Apply(Sizes);

}  // namespace benchcontent

BENCHMARK_MAIN();
