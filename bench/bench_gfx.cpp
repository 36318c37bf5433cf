// Drawing: a frame of the shipped chapter "Chapter1" at 540 x 960 offscreen
// (milliseconds and draw calls), the renderer's CPU side against a bare loop
// issuing the same mesh draws with the same state (both into a 16 x 16
// target, so the software rasteriser's share is small; target: at most
// 1.2x), 1,000 particles, 100 line renderers, and the home screen and the
// play screen's HUD with their interface (draw calls, batched widgets, and
// texts laid out: none on a frame where no text changed).

#include <benchmark/benchmark.h>

#include "engine/EngineClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gfx/BareSubmit.h"
#include "engine/gfx/Device.h"
#include "engine/gfx/FrameRenderer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneRuntime.h"
#include "game/GameClasses.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

engine::gfx::Device& SharedDevice() {
    static std::string why;
    static std::unique_ptr<engine::gfx::Device> device = engine::gfx::Device::CreateOffscreen(why);
    if (!device) {
        std::fprintf(stderr, "bench_gfx: no OpenGL ES 3 context: %s\n", why.c_str());
        std::exit(1);
    }
    return *device;
}

void Size(int w, int h) {
    std::string why;
    if (!SharedDevice().Resize(w, h, why)) {
        std::fprintf(stderr, "bench_gfx: %s\n", why.c_str());
        std::exit(1);
    }
}

struct Chapter {
    std::unique_ptr<engine::World> world;

    explicit Chapter(std::vector<std::string> scenes = {"Chapter1Env", "Chapter1"}) {
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        world = std::make_unique<engine::World>();
        world->Assets().Open(LANTERN_CONTENT_DIR);
        world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
        world->Scenes().LoadNow(scenes.front(), engine::LoadSceneMode::Single);
        for (std::size_t i = 1; i < scenes.size(); ++i)
            world->Scenes().LoadNow(scenes[i], engine::LoadSceneMode::Additive);
        for (int i = 0; i < 30; ++i) world->Step(1.0 / 60.0);
    }
    ~Chapter() {
        world.reset();
        engine::PlayerPrefs::DeleteAll();
    }
};

void BM_ChapterFrame540x960(benchmark::State& state) {
    Size(540, 960);
    Chapter chapter;
    engine::gfx::FrameRenderer renderer(SharedDevice());
    engine::gfx::FrameStats stats;
    for (auto _ : state) {
        stats = renderer.Draw(*chapter.world);
        SharedDevice().Finish();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshes;
}
BENCHMARK(BM_ChapterFrame540x960)->Unit(benchmark::kMillisecond);

// A scene's frame with its interface, the same frame over and over: after
// the first, no text is laid out again.
void InterfaceFrame(benchmark::State& state, std::vector<std::string> scenes) {
    Size(540, 960);
    Chapter chapter(std::move(scenes));
    engine::gfx::FrameRenderer renderer(SharedDevice());
    const engine::gfx::FrameStats first = renderer.Draw(*chapter.world);
    engine::gfx::FrameStats stats;
    for (auto _ : state) {
        stats = renderer.Draw(*chapter.world);
        SharedDevice().Finish();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["ui_draw_calls"] = stats.uiDrawCalls;
    state.counters["widgets"] = stats.uiWidgets;
    state.counters["first_layouts"] = first.uiTextLayouts;
    state.counters["layouts"] = stats.uiTextLayouts;
}
void BM_HomeScreen540x960(benchmark::State& state) {
    InterfaceFrame(state, {"UI"});
}
BENCHMARK(BM_HomeScreen540x960)->Unit(benchmark::kMillisecond);
void BM_ChapterWithHud540x960(benchmark::State& state) {
    InterfaceFrame(state, {"Chapter1Env", "Chapter1"});
}
BENCHMARK(BM_ChapterWithHud540x960)->Unit(benchmark::kMillisecond);

// The renderer against the bare loop on the same chapter, with its
// outlines and lines switched off so that both issue exactly the same mesh
// draws; the main thread's CPU time of each, measured in turns in one run.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_ChapterCpuSideAgainstBareLoop(benchmark::State& state) {
    Size(16, 16);
    Chapter chapter;
    std::vector<engine::gfx::BareDraw> draws;
    chapter.world->ForEachObject([&](engine::GameObject& g) {
        if (auto* o = g.GetComponent<engine::OutlineEffect>()) o->SetHighlighted(false);
        if (auto* l = g.GetComponent<engine::LineRenderer>()) l->SetPositionCount(0);
        auto* filter = g.GetComponent<engine::MeshFilter>();
        auto* renderer = g.GetComponent<engine::Renderer>();
        if (filter && renderer && renderer->Enabled() && renderer->SharedMaterial())
            draws.push_back(
                {filter->SharedMesh(), g.transform()->LocalToWorldMatrix(), renderer->SharedMaterial()->GetColor()});
        return true;
    });
    std::vector<engine::gfx::BareLight> lights;
    chapter.world->ForEachObject([&](engine::GameObject& g) {
        if (auto* l = g.GetComponent<engine::Light>(); l && l->type == engine::LightType::Directional)
            lights.push_back({-g.transform()->Forward(), l->GetColor()});
        return true;
    });
    // The main camera's view, as the renderer makes it (a 16 x 16 target is square).
    const engine::Camera* cam = nullptr;
    if (engine::GameObject* g = chapter.world->FindByName("MainCamera")) cam = g->GetComponent<engine::Camera>();
    if (!cam) {
        state.SkipWithError("the chapter has no main camera");
        return;
    }
    const engine::Transform* ct = cam->transform();
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
                           glm::mat4_cast(glm::conjugate(ct->Rotation())) *
                           glm::translate(glm::mat4(1.0f), -ct->Position());
    const glm::mat4 viewProj =
        glm::perspective(glm::radians(cam->fieldOfView), 1.0f, cam->nearClipPlane, cam->farClipPlane) * view;
    engine::gfx::FrameRenderer renderer(SharedDevice());
    engine::gfx::FrameStats stats;
    double rendererSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        double t0 = ThreadSeconds();
        stats = renderer.Draw(*chapter.world);
        SharedDevice().Finish();
        double t1 = ThreadSeconds();
        engine::gfx::SubmitBare(SharedDevice(), viewProj, lights, draws);
        SharedDevice().Finish();
        double t2 = ThreadSeconds();
        rendererSeconds += t1 - t0;
        bareSeconds += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters["renderer_us"] = rendererSeconds / n * 1e6;
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? rendererSeconds / bareSeconds : 0.0;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["bare_draw_calls"] = double(draws.size());
}
BENCHMARK(BM_ChapterCpuSideAgainstBareLoop)->Unit(benchmark::kMicrosecond);

// A camera and one looping effect with 1,000 particles out at once.
void BM_Particles1000(benchmark::State& state) {
    Size(540, 960);
    engine::RegisterEngineClasses();
    engine::World world;
    auto* cam = world.CreateGameObject("Camera")->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 2, -12});
    auto* ps = world.CreateGameObject("Sparks")->AddComponent<engine::ParticleSystem>();
    ps->loop = true;
    ps->rateOverTime = 500.0f;
    ps->startLifetime = 2.0f;
    ps->coneAngle = 60.0f;
    ps->Play();
    for (int i = 0; i < 150; ++i) world.Step(1.0 / 60.0);
    engine::gfx::FrameRenderer renderer(SharedDevice());
    std::vector<engine::Particle> out;
    ps->GetParticles(out);
    for (auto _ : state) {
        renderer.Draw(world);
        SharedDevice().Finish();
    }
    state.counters["particles"] = double(out.size());
}
BENCHMARK(BM_Particles1000)->Unit(benchmark::kMillisecond);

// 100 line renderers of 20 points each.
void BM_Lines100(benchmark::State& state) {
    Size(540, 960);
    engine::RegisterEngineClasses();
    engine::World world;
    auto* cam = world.CreateGameObject("Camera")->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 5, -25});
    std::vector<glm::vec3> points(20);
    for (int l = 0; l < 100; ++l) {
        auto* line = world.CreateGameObject("Line")->AddComponent<engine::LineRenderer>();
        for (int i = 0; i < 20; ++i) points[std::size_t(i)] = {float(i) - 10.0f, float(l % 10), float(l / 10)};
        line->SetPositions(points);
        line->startWidth = line->endWidth = 0.1f;
    }
    engine::gfx::FrameRenderer renderer(SharedDevice());
    engine::gfx::FrameStats stats;
    for (auto _ : state) {
        stats = renderer.Draw(world);
        SharedDevice().Finish();
    }
    state.counters["draw_calls"] = stats.drawCalls;
}
BENCHMARK(BM_Lines100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
