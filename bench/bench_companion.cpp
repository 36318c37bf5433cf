// What companions cost each frame.
//   10 companions following a hero who walks a circle on a 40 m floor: a
//   whole frame (their updates, the agents' crowd step, the animators)
//   under 0.5 ms, and the companions' own updates apart.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/EngineClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/AssetCatalogue.h"
#include "game/GameClasses.h"
#include "game/enemies/CompanionAI.h"
#include "game/play/GameManager.h"

namespace {

using engine::GameObject;

struct CompanionScene {
    engine::World world;
    GameObject* hero = nullptr;
    std::vector<CompanionAI*> companions;
    float angle = 0.0f;

    explicit CompanionScene(int count) {
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        world.Assets().Open(LANTERN_CONTENT_DIR);
        GameObject* floor = world.CreateGameObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        floor->AddComponent<engine::NavMeshWalkable>();
        engine::NavMeshSystem::Of(world).Rebuild();
        hero = world.CreateGameObject("Hero");
        {
            // The hub's complaints about the screens this scene lacks are not what is measured.
            engine::LogCapture quiet;
            world.CreateGameObject("GameManager")->AddComponent<GameManager>()->player = hero;
        }
        GameObject* original = world.Assets().Template("Companion");
        for (int i = 0; i < count; ++i) {
            GameObject* c = world.Instantiate(*original);
            c->transform()->SetPosition({float(i % 5) * 2.0f - 4.0f, 0.0f, float(i / 5) * 2.0f - 2.0f});
            c->GetComponent<CompanionAI>()->distance = 30.0f;
            companions.push_back(c->GetComponent<CompanionAI>());
        }
        world.Step(1.0 / 60.0);
    }

    // The hero walks a circle of 8 m at about 4 m/s.
    void MoveHero() {
        angle += 0.008f;
        hero->transform()->SetPosition({std::sin(angle) * 8.0f, 0.0f, std::cos(angle) * 8.0f});
    }
};

void BM_Companions10Frame(benchmark::State& state) {
    CompanionScene scene(10);
    for (auto _ : state) {
        scene.MoveHero();
        scene.world.Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_Companions10Frame)->Unit(benchmark::kMicrosecond);

void BM_Companions10OwnUpdates(benchmark::State& state) {
    CompanionScene scene(10);
    for (auto _ : state) {
        state.PauseTiming();
        scene.MoveHero();
        scene.world.Step(1.0 / 60.0);
        state.ResumeTiming();
        for (CompanionAI* c : scene.companions) static_cast<engine::Component&>(*c).Update();
    }
}
BENCHMARK(BM_Companions10OwnUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
