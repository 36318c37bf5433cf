// What the score-attack blocks cost per frame.
//   100 running timers, each writing the HUD's timer label: under 20 µs a frame.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "game/blocks/Timer.h"
#include "game/play/GameManager.h"
#include "game/menus/HUDMenu.h"
#include "game/menus/MenuManager.h"

#include <benchmark/benchmark.h>

namespace {

using engine::GameObject;

// A hub whose registry shows the HUD, and `count` running timers bound to
// its timer label. The frame otherwise holds nothing, so a step is the
// timers' cost plus the loop's fixed overhead.
struct Timers {
    engine::World world;

    explicit Timers(int count) {
        RegisterGameClasses();
        GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        GameObject* hudObject = world.CreateGameObject("HUD");
        hudObject->transform()->SetParent(canvas->transform(), false);
        hudObject->AddComponent<engine::RectTransform>();
        auto* hud = hudObject->AddComponent<HUDMenu>();
        GameObject* label = world.CreateGameObject("TimerLabel");
        label->transform()->SetParent(hudObject->transform(), false);
        label->AddComponent<engine::RectTransform>();
        hud->timerText = label->AddComponent<engine::Text>();
        world.CreateGameObject("Menus")->AddComponent<MenuSystem::MenuManager>()->currentMenu = hud;
        world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        for (int i = 0; i < count; ++i) {
            GameObject* g = world.CreateGameObject("Timer");
            g->SetActive(false);
            auto* timer = g->AddComponent<Timer>();
            timer->initialTime = 1e6f;  // never runs out during the run
            g->SetActive(true);
            timer->SetStartTimer(true);
        }
        world.Step(1.0 / 60.0);
    }
};

void BM_HundredRunningTimersFrame(benchmark::State& state) {
    Timers scene(100);
    for (auto _ : state) scene.world.Step(1.0 / 60.0);
}
BENCHMARK(BM_HundredRunningTimersFrame)->Unit(benchmark::kMicrosecond);

// The same frame without timers: the loop's own share of the figure above.
void BM_EmptyFrame(benchmark::State& state) {
    Timers scene(0);
    for (auto _ : state) scene.world.Step(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
