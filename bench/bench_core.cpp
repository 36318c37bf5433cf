// What the object model costs: a busy frame, a frame with idle objects,
// instantiating a template, and loading a scene file.
#include "engine/core/CoreClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneRuntime.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace benchcore {

// Per-frame work as small as game code gets, so the frame's own cost shows.
class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner, engine::Component)

public:
    void Update() override { angle += 1.0f; }
    float angle = 0.0f;
};

// A component with fields but no per-frame callback.
class Prop : public engine::Component {
    ENGINE_COMPONENT(Prop, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Prop>& b) {
        b.Field("weight", &Prop::weight).Field("label", &Prop::label).Field("scores", &Prop::scores);
    }
    float weight = 0.0f;
    std::string label;
    std::vector<int> scores;
    void OnEnable() override { ++enables; }
    int enables = 0;
};

// References to other objects, remapped when the tree is copied.
class Link : public engine::Component {
    ENGINE_COMPONENT(Link, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Link>& b) {
        b.Field("root", &Link::root).Field("other", &Link::other).Field("prop", &Link::prop);
    }
    engine::Ref<engine::GameObject> root, other;
    engine::Ref<Prop> prop;
};

engine::Routine EveryFrame() {
    for (;;) co_await engine::WaitForFrame{};
}

void RegisterClasses() {
    engine::RegisterCoreClasses();
    engine::ClassRegistry::Register<Spinner>();
    engine::ClassRegistry::Register<Prop>();
    engine::ClassRegistry::Register<Link>();
}

// A content folder made for the run and removed after it.
class Content {
public:
    Content() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lantern-bench-core-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        Write("build.json", R"({"scenes": ["Empty", "Big"]})");
        Write("scenes/Empty.json", R"({"objects": []})");
        Write("scenes/Big.json", Objects(1000, "big"));
        Write("templates/Crowd.json", Objects(100, "crowd"));
    }
    ~Content() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    // Objects in small families (a root and nine children, the first child
    // with two of its own), every one with a Prop, every tenth with a Link
    // into its family and to the first object.
    static std::string Objects(int count, const std::string& prefix) {
        std::string out = R"({"objects": [)";
        for (int i = 0; i < count; ++i) {
            std::string id = prefix + std::to_string(i);
            int family = i - i % 10;
            std::string parent;
            if (i == 0)
                parent = "";
            else if (i % 10 == 0)
                parent = prefix + "0";  // one root for a template
            else if (i % 10 >= 8)
                parent = prefix + std::to_string(family + 1);
            else
                parent = prefix + std::to_string(family);
            if (prefix == "big" && i % 10 == 0) parent = "";  // scenes have many roots
            out += i ? ",\n" : "\n";
            out += R"({"id": ")" + id + R"(", "name": "Object )" + std::to_string(i) + '"';
            if (!parent.empty()) out += R"(, "parent": ")" + parent + '"';
            out += R"(, "transform": {"position": [)" + std::to_string(i % 7) + ", 0, " + std::to_string(i % 5) +
                   R"(], "euler": [0, )" + std::to_string(i % 360) + ", 0]}";
            out += R"(, "components": [{"type": "Prop", "fields": {"weight": )" + std::to_string(i) +
                   R"(.5, "label": "prop )" + std::to_string(i) + R"(", "scores": [1, 2, 3]}})";
            if (i % 10 == 0)
                out += R"(, {"type": "Link", "fields": {"root": {"ref": ")" + prefix + R"(0"}, "other": {"ref": ")" +
                       prefix + std::to_string(i + 1) + R"("}, "prop": {"ref": ")" + prefix + std::to_string(i + 2) +
                       R"("}}})";
            out += "]}";
        }
        return out + "\n]}";
    }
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

std::unique_ptr<engine::World> MakeWorld() {
    RegisterClasses();
    auto world = std::make_unique<engine::World>();
    world->Assets().Open(SharedContent().Dir());
    world->Scenes().OpenBuildList(SharedContent().Dir());
    world->Scenes().LoadNow("Empty", engine::LoadSceneMode::Single);
    return world;
}

// One frame with 10,000 components that update and 1,000 routines waiting a
// frame, plus state.range(0) objects that have nothing to do each frame: the
// figure must not move with them.
void BM_Frame(benchmark::State& state) {
    auto world = MakeWorld();
    for (int i = 0; i < 10000; ++i) {
        auto* s = world->CreateGameObject("Spinner")->AddComponent<Spinner>();
        if (i % 10 == 0) s->StartCoroutine(EveryFrame());
    }
    for (int i = 0; i < state.range(0); ++i) world->CreateGameObject("Idle")->AddComponent<Prop>();
    world->Step(1.0 / 60.0);  // every Start out of the way
    for (auto _ : state) world->Step(1.0 / 60.0);
    state.counters["routines"] = static_cast<double>(world->RunningRoutineCount());
}
BENCHMARK(BM_Frame)
    ->ArgName("idle")
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame with nothing but idle objects, against an empty world.
void BM_IdleFrame(benchmark::State& state) {
    auto world = MakeWorld();
    for (int i = 0; i < state.range(0); ++i) world->CreateGameObject("Idle")->AddComponent<Prop>();
    world->Step(1.0 / 60.0);
    for (auto _ : state) world->Step(1.0 / 60.0);
}
BENCHMARK(BM_IdleFrame)->ArgName("idle")->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Instantiating a 100-object template with references inside it; the copy is
// destroyed outside the timing.
void BM_InstantiateTemplate100(benchmark::State& state) {
    auto world = MakeWorld();
    engine::GameObject* crowd = world->Assets().Template("Crowd");
    for (auto _ : state) {
        engine::GameObject* copy = world->Instantiate(*crowd);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        world->DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Loading a 1,000-object scene file: reading, parsing, building, Awake and
// OnEnable. The previous world goes outside the timing.
void BM_LoadScene1000(benchmark::State& state) {
    std::unique_ptr<engine::World> world;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        world = MakeWorld();
        state.ResumeTiming();
        world->Scenes().LoadNow("Big", engine::LoadSceneMode::Single);
    }
    state.counters["objects"] = static_cast<double>(world->ObjectCount());
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace benchcore

BENCHMARK_MAIN();
