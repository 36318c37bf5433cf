// What the target indicators cost each frame.
//   100 targets in use, spread in front of, beside and behind the camera,
//   each moving a little every frame so the indicators keep gliding: the
//   operator's placement of all of them in one frame under 50 µs. The
//   allocations counted come from icons and arrows that switch on or off as
//   their targets cross the edge of the view (the world's activation
//   bookkeeping); the distance texts fit in their strings.

#include "SceneBuilding.h"
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cmath>
#include <vector>

#include "engine/EngineClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "game/indicators/UITarget.h"
#include "game/indicators/UITargetObject.h"
#include "game/indicators/UITargetsOperator.h"

namespace {

using engine::GameObject;

using bench_support::Child;

// A phone screen, a camera, an overlay canvas with the operator and its
// placement area, an indicator template with its four widgets, and `count`
// targets registered and shown.
struct IndicatorScene {
    engine::World world;
    UITargetsOperator* op = nullptr;
    std::vector<GameObject*> targets;

    explicit IndicatorScene(int count) {
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        engine::Screen::SetResolution(1080, 1920);
        GameObject* camera = world.CreateGameObject("Camera");
        camera->transform()->SetPosition({0, 4, -7});
        auto* cam = camera->AddComponent<engine::Camera>();

        GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        GameObject* area = Child(world, "Area", canvas);
        auto* areaRect = area->AddComponent<engine::RectTransform>();
        areaRect->SetAnchorMin({0, 0});
        areaRect->SetAnchorMax({1, 1});
        areaRect->SetSizeDelta({0, 0});
        GameObject* lo = world.CreateGameObject("Min");
        lo->transform()->SetPosition({40, 160, 0});
        GameObject* hi = world.CreateGameObject("Max");
        hi->transform()->SetPosition({1040, 1600, 0});

        GameObject* holder = world.CreateGameObject("Templates");
        holder->SetActive(false);
        GameObject* root = Child(world, "Indicator", holder);
        root->AddComponent<engine::RectTransform>();
        auto* indicator = root->AddComponent<UITargetObject>();
        indicator->targetImage = Child(world, "Icon", root)->AddComponent<engine::Image>();
        indicator->arrow = Child(world, "Arrow", root)->AddComponent<engine::Image>();
        indicator->arrow->GetRectTransform()->SetSizeDelta({48, 48});
        indicator->animationImage = Child(world, "Pulse", root)->AddComponent<engine::Image>();
        indicator->distanceText = Child(world, "Distance", root)->AddComponent<engine::Text>();

        GameObject* opObject = Child(world, "Operator", canvas);
        opObject->SetActive(false);  // created once its fields are set
        op = opObject->AddComponent<UITargetsOperator>();
        op->uITargetObject = indicator;
        op->playerCamera = cam;
        op->boundary = areaRect;
        op->minPoint = lo->transform();
        op->maxPoint = hi->transform();
        opObject->SetActive(true);

        auto sprite = std::make_shared<engine::Sprite>();
        for (int i = 0; i < count; ++i) {
            GameObject* t = world.CreateGameObject("Target");
            auto* target = t->AddComponent<UITarget>();
            target->targetSprite = sprite;
            target->arrowSprite = sprite;
            target->needArrow = (i % 2) == 0;
            targets.push_back(t);
        }
        Place(0);
        world.Step(1.0 / 60.0);  // the targets register and their indicators are made
    }

    // Around the camera on a ring, some in view, some beside, some behind;
    // `phase` turns the ring.
    void Place(float phase) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const float a = phase + float(i) * 0.0628f;
            targets[i]->transform()->SetPosition({std::sin(a) * 30.0f, 1.0f + float(i % 7), -7.0f + std::cos(a) * 30.0f});
        }
    }
};

void BM_Indicators100OneFrame(benchmark::State& state) {
    IndicatorScene scene(100);
    if (scene.op->pooledUITargetObjects.size() != 100) {
        state.SkipWithError("the targets did not all get an indicator");
        return;
    }
    engine::Component& lateUpdate = *scene.op;
    float phase = 0.0f;
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        phase += 0.01f;
        scene.Place(phase);
        state.ResumeTiming();
        const std::size_t a0 = gAllocations.load(std::memory_order_relaxed);
        lateUpdate.LateUpdate();
        allocations += gAllocations.load(std::memory_order_relaxed) - a0;
    }
    state.counters["allocations/frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_Indicators100OneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
