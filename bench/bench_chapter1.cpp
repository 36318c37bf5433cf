// A full frame of the shipped chapter "Chapter1" while the hero walks a
// circle and the scene's agent walks to and fro: physics, navigation agents, animators, the camera rig, the HUD
// and the path drawer. Target: under 0.5 ms on one core.
//
// Beside it, in the same run, the same frame with every game component
// switched off (engine components only); the difference is the game code's
// share of a frame.

#include <benchmark/benchmark.h>

#include "engine/EngineClasses.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneRuntime.h"
#include "game/GameClasses.h"
#include "game/play/GameManager.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace {

constexpr double kDt = 1.0 / 60.0;

struct Chapter {
    std::unique_ptr<engine::World> world;
    engine::InputSystem* input = nullptr;
    engine::NavMeshAgent* wanderer = nullptr;
    double t = 0;
    int frames = 0;

    Chapter() {
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        world = std::make_unique<engine::World>();
        world->Assets().Open(LANTERN_CONTENT_DIR);
        world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
        // The chapter as the story loads it: its environment, then the chapter added.
        world->Scenes().LoadNow("Chapter1Env", engine::LoadSceneMode::Single);
        world->Scenes().LoadNow("Chapter1", engine::LoadSceneMode::Additive);
        input = world->EnsureSystem<engine::InputSystem>();
        if (engine::GameObject* w = world->FindByName("Wanderer")) wanderer = w->GetComponent<engine::NavMeshAgent>();
        for (int i = 0; i < 30; ++i) Frame();  // past the first objective's set-up and starts
    }
    ~Chapter() {
        world.reset();
        engine::PlayerPrefs::DeleteAll();
    }
    // The hero walks a circle of 1.6 m radius, short of the first goal.
    void Frame() {
        t += kDt;
        input->SetAxis("Horizontal", 0.4f * static_cast<float>(std::cos(t)));
        input->SetAxis("Vertical", 0.4f * static_cast<float>(std::sin(t)));
        // The scene's agent walks to and fro along the west side, a new way every 2 s.
        if (wanderer && frames++ % 120 == 0)
            wanderer->SetDestination((frames / 120) % 2 ? glm::vec3(-8, 0, 8) : glm::vec3(-8, 0, -8));
        world->Step(kDt);
    }
    // Switches off every component that is not the engine's own.
    void GameComponentsOff() {
        for (engine::Component* c : world->FindObjectsOfType<engine::Component>(true)) {
            const char* name = typeid(*c).name();
            if (std::strncmp(name, "N6engine", 8) != 0) c->SetEnabled(false);
        }
    }
};

void BM_Chapter1_Frame(benchmark::State& state) {
    Chapter chapter;
    if (!GameManager::Instance()) {
        state.SkipWithError("Chapter1 has no hub");
        return;
    }
    engine::GameObject* hero = GameManager::Instance()->Player().Get();
    const glm::vec3 from = hero->transform()->Position();
    float farthest = 0;
    float wandererLowest = chapter.wanderer ? chapter.wanderer->transform()->Position().z : 0.0f;
    float wandererHighest = wandererLowest;
    for (auto _ : state) {
        chapter.Frame();
        farthest = std::max(farthest, glm::distance(from, hero->transform()->Position()));
        if (chapter.wanderer) {
            const float z = chapter.wanderer->transform()->Position().z;
            wandererLowest = std::min(wandererLowest, z);
            wandererHighest = std::max(wandererHighest, z);
        }
    }
    state.counters["wandererRange_m"] = wandererHighest - wandererLowest;
    // Shows that the hero really walked (its circle is 3.2 m across, a little more with the turning lag).
    state.counters["heroFarthest_m"] = farthest;
}
BENCHMARK(BM_Chapter1_Frame)->Unit(benchmark::kMicrosecond);

void BM_Chapter1_Frame_EngineOnly(benchmark::State& state) {
    Chapter chapter;
    chapter.GameComponentsOff();
    for (auto _ : state) chapter.Frame();
}
BENCHMARK(BM_Chapter1_Frame_EngineOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
