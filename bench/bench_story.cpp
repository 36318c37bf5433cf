// What the objectives cost when they run.
//   An objective set-up (a copy of a 20-object objective, the HUD opened):
//   under 300 µs.
//   The path drawer's recompute on a floor with obstacles: under 50 µs and
//   no allocation. The program counts every allocation.

#include "SceneBuilding.h"
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <vector>

#include "engine/EngineClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/OutlineEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameClasses.h"
#include "game/play/GameManager.h"
#include "game/menus/HUDMenu.h"
#include "game/menus/MenuManager.h"
#include "game/player/PlayerInventory.h"
#include "game/story/Objective.h"
#include "game/story/ObjectivesManager.h"
#include "game/story/PathDrawer.h"
#include "game/story/SceneObjectsReferenceManager.h"

namespace {

using engine::GameObject;

using bench_support::Child;

// A play scene made in code: the registry with a HUD template, the hero with
// a body, a collider and its items, the touch controls, a reference manager
// with two outlined objects, a 20-object objective template (a root and 19
// parts) under an inactive holder, the manager and the hub.
struct PlayScene {
    engine::World world;
    ObjectivesManager* manager = nullptr;

    PlayScene() {
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        auto* canvasComponent = canvas->AddComponent<engine::Canvas>();
        GameObject* uiCamera = world.CreateGameObject("UICamera");
        uiCamera->SetActive(false);
        auto* camera = uiCamera->AddComponent<engine::Camera>();

        GameObject* templates = world.CreateGameObject("Templates");
        templates->SetActive(false);
        GameObject* hudObject = Child(world, "HUD", templates);
        hudObject->AddComponent<engine::RectTransform>();
        auto* hud = hudObject->AddComponent<HUDMenu>();
        hud->_menuType = MenuSystem::MenuType::HUD;

        auto* registry = world.CreateGameObject("Menus")->AddComponent<MenuSystem::MenuManager>();
        registry->menus = {engine::Ref<MenuSystem::Menu>(hud)};
        registry->canvas = canvasComponent;
        registry->UICamera = camera;

        GameObject* lamp = world.CreateGameObject("Lamp");
        lamp->AddComponent<engine::OutlineEffect>();
        GameObject* door = world.CreateGameObject("Door");
        door->AddComponent<engine::OutlineEffect>();
        auto* references = world.CreateGameObject("References")->AddComponent<SceneObjectsReferenceManager>();
        references->sceneObjects = {engine::Ref<GameObject>(lamp), engine::Ref<GameObject>(door)};

        GameObject* hero = world.CreateGameObject("Hero");
        hero->AddComponent<engine::Rigidbody>()->useGravity = false;
        hero->AddComponent<engine::BoxCollider>();
        auto* inventory = hero->AddComponent<PlayerInventory>();
        inventory->fireTorch = Child(world, "FireTorch", hero);
        inventory->lightTorch = Child(world, "LightTorch", hero);
        inventory->sucker = Child(world, "Sucker", hero)->AddComponent<SuckObject>();
        GameObject* controls = world.CreateGameObject("Controls");
        controls->AddComponent<GameHUDManager>();

        GameObject* root = Child(world, "Objective", templates);
        auto* objective = root->AddComponent<Objective>();
        objective->title = "Bench objective";
        objective->highlightIdentifiers = {"Lamp", "Door"};
        objective->startLocation = Child(world, "Start", root)->transform();
        for (int i = 0; i < 18; ++i) Child(world, "Part", root)->AddComponent<engine::OutlineEffect>();

        manager = world.CreateGameObject("Objectives")->AddComponent<ObjectivesManager>();
        manager->objectives = {engine::Ref<Objective>(objective)};

        GameObject* hubObject = world.CreateGameObject("GameManager");
        hubObject->SetActive(false);  // wakes, and starts the objectives, once its fields are set
        auto* hub = hubObject->AddComponent<GameManager>();
        hub->objectivesManager = manager;
        hub->controllerHud = controls->GetComponent<GameHUDManager>();
        hub->player = hero;
        hubObject->SetActive(true);
        world.Step(1.0 / 60.0);
    }
};

// Each round tears the running copy down and sets the objective up again,
// with the HUD closed in between as after a completion; the frame that frees
// the old copy is not counted.
void BM_ObjectiveSetUp20Objects(benchmark::State& state) {
    PlayScene scene;
    auto registry = MenuSystem::MenuManager::Instance();
    for (auto _ : state) {
        scene.manager->StartFromCheckPoint();
        state.PauseTiming();
        registry->CloseMenu(MenuSystem::MenuType::HUD);
        scene.world.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(scene.manager->CurrentObjectiveGO().Get());
}
BENCHMARK(BM_ObjectiveSetUp20Objects)->Unit(benchmark::kMicrosecond);

// A 60 m floor with a row of walls between the drawer and its target; the
// drawer recomputes on every update (a delay of 0).
void BM_PathDrawerRecompute(benchmark::State& state) {
    engine::World world;
    engine::RegisterEngineClasses();
    RegisterGameClasses();
    auto block = [&](const glm::vec3& centre, const glm::vec3& size, int area) {
        GameObject* g = world.CreateGameObject("Block");
        g->transform()->SetPosition(centre);
        g->AddComponent<engine::BoxCollider>()->size = size;
        g->AddComponent<engine::NavMeshWalkable>()->area = area;
    };
    block({0, -0.5f, 0}, {60, 1, 60}, engine::kNavAreaWalkable);
    for (int i = -2; i <= 2; ++i)
        block({float(i) * 8.0f, 1.0f, float(i % 2) * 6.0f}, {1, 2, 30}, engine::kNavAreaNotWalkable);
    if (!engine::NavMeshSystem::Of(world).Rebuild()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    GameObject* drawerObject = world.CreateGameObject("PathDrawer");
    drawerObject->transform()->SetPosition({-25, 0, -20});
    auto* line = drawerObject->AddComponent<engine::LineRenderer>();
    auto* drawer = drawerObject->AddComponent<PathDrawer>();
    drawer->UpdateDelay = 0.0f;
    drawer->target = world.CreateGameObject("Target")->transform();
    drawer->target->SetPosition({25, 0, 20});
    world.Step(1.0 / 60.0);  // the first line sizes the storage
    engine::Component& update = *drawer;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t a0 = gAllocations.load(std::memory_order_relaxed);
        update.Update();
        allocations += gAllocations.load(std::memory_order_relaxed) - a0;
        benchmark::DoNotOptimize(line->positions.data());
    }
    state.counters["allocations/recompute"] = double(allocations) / double(state.iterations());
    state.counters["corners"] = double(line->PositionCount());
}
BENCHMARK(BM_PathDrawerRecompute)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
