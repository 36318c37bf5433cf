// What the bounce-capture thrower costs per frame.
//   A thrower with 24 items in flight (bodies, contacts, flight clocks): under 0.5 ms a frame.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameClasses.h"
#include "game/enemies/ObjectThrower.h"
#include "game/enemies/Throwable.h"
#include "game/play/GameManager.h"

#include <benchmark/benchmark.h>

namespace {

using engine::GameObject;

// The thrower, its launch point, a floor far below and `count` items thrown
// sideways without gravity, so they stay in flight for the whole run.
struct Thrower {
    engine::World world;
    ObjectThrower* thrower = nullptr;

    explicit Thrower(int count) {
        RegisterGameClasses();
        GameObject* hero = world.CreateGameObject("Hero");
        hero->transform()->SetPosition({12.0f, 0.0f, 0.0f});
        world.CreateGameObject("GameManager")->AddComponent<GameManager>()->player = hero;
        GameObject* floor = world.CreateGameObject("Ground");
        floor->SetTag("Ground");
        floor->transform()->SetPosition({0.0f, -40.0f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        GameObject* g = world.CreateGameObject("Granny");
        g->SetActive(false);
        thrower = g->AddComponent<ObjectThrower>();
        GameObject* home = world.CreateGameObject("Home");
        home->transform()->SetParent(g->transform(), false);
        home->transform()->SetLocalPosition({0.0f, 3.0f, 0.0f});
        thrower->throwAbleParent = home->transform();
        thrower->destination = floor->transform();
        thrower->initialDirection = {0.0f, 0.0f, 1.0f};
        thrower->initialForce = 0.01f;
        GameObject* item = world.CreateGameObject("Item");
        item->SetActive(false);
        item->transform()->SetParent(home->transform(), false);
        item->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        item->AddComponent<engine::SphereCollider>()->radius = 0.2f;
        auto* t = item->AddComponent<Throwable>();
        t->originalTag = "Throwable";
        t->disableObjectTags = {"Ground"};
        thrower->throwablesPool.emplace_back(t);
        thrower->bombsPool.emplace_back(t);  // one pool in effect
        g->SetActive(true);
        thrower->SetMaxThrows(count);
        for (int i = 0; i < count; ++i) {
            while (thrower->CrrThrows() <= i) world.Step(0.02);
            thrower->A_M_Throw();
            // Spread them out so they do not touch one another.
            if (Throwable* last = thrower->throwablesPool.back().Get())
                last->transform()->SetPosition({static_cast<float>(i) * 1.0f, 3.0f, 0.0f});
        }
    }

    // Flights end after ten seconds; throwing every item again keeps them all in the air.
    void Relaunch() {
        float x = 0.0f;
        for (const auto& item : thrower->throwablesPool) {
            Throwable* t = item.Get();
            t->transform()->SetParent(nullptr, true);
            t->transform()->SetPosition({x, 3.0f, 0.0f});
            t->ThrowObject({0.0f, 0.0f, 1.0f}, 0.01f, thrower->destination.Get(), thrower->throwAbleParent.Get(),
                           thrower->bounceDirection, thrower->bounceForce, {}, {});
            x += 1.0f;
        }
    }
};

void BM_ThrowerWithItemsInFlightFrame(benchmark::State& state) {
    Thrower scene(static_cast<int>(state.range(0)));
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 300 == 0) {
            state.PauseTiming();
            scene.Relaunch();
            state.ResumeTiming();
        }
        scene.world.Step(1.0 / 60.0);
    }
    int flying = 0;
    for (const auto& item : scene.thrower->throwablesPool) flying += item->gameObject()->ActiveSelf() ? 1 : 0;
    state.counters["in_flight"] = flying;
}
BENCHMARK(BM_ThrowerWithItemsInFlightFrame)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
