// What the enemies, the vacuum and the effects cost per frame.
//   50 enemies (25 patrollers, 25 roamers) with radars, catch volumes and
//   agents, and a hero walking through them: a whole frame under 3 ms, and
//   the movers' own per-frame code under 0.2 ms (both measured here).
//   The vacuum pulling 100 bodies in list mode: under 0.1 ms a frame.
//   20 flickering lights, 5 playing effects and one effect request: under
//   0.05 ms a frame.
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/EngineClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/nav/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/GameClasses.h"
#include "game/blocks/ColliderEvents.h"
#include "game/blocks/LightFlicker.h"
#include "game/blocks/VFXHolder.h"
#include "game/enemies/Observer.h"
#include "game/enemies/RandomNavMeshAgent.h"
#include "game/player/SuckObject.h"
#include "game/enemies/WaypointPatrol.h"
#include "game/story/GameEnding.h"

#include <benchmark/benchmark.h>

namespace {

using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

GameObject* TriggerBox(engine::World& world, const char* name, GameObject* parent, const glm::vec3& size) {
    GameObject* g = world.CreateGameObject(name);
    g->transform()->SetParent(parent->transform(), false);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return g;
}

// A 60 x 60 m floor, 50 enemies on a grid and a hero walking a circle
// through their radars, so detections, chases and releases all happen.
struct Enemies {
    engine::World world;
    std::vector<EnemyMover*> movers;
    GameObject* hero = nullptr;
    double t = 0.0;

    Enemies() {
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        engine::Random::InitState(5);
        GameObject* floor = world.CreateGameObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
        floor->AddComponent<engine::NavMeshWalkable>()->area = engine::kNavAreaWalkable;
        engine::NavMeshSystem::Of(world).Rebuild();
        auto* ending = world.CreateGameObject("GameEnding")->AddComponent<GameEnding>();
        for (int i = 0; i < 50; ++i) {
            const glm::vec3 at(float(i % 10) * 5.0f - 22.5f, 0.0f, float(i / 10) * 5.0f - 10.0f);
            GameObject* g = world.CreateGameObject("Enemy");
            g->SetTag("Enemy");
            g->transform()->SetPosition(at);
            g->AddComponent<engine::Rigidbody>()->isKinematic = true;
            g->AddComponent<engine::SphereCollider>()->radius = 0.4f;
            auto* agent = g->AddComponent<engine::NavMeshAgent>();
            agent->stoppingDistance = 0.5f;
            auto* radar = TriggerBox(world, "Radar", g, glm::vec3(6.0f))->AddComponent<ColliderEvents>();
            auto* observer = TriggerBox(world, "Catch", g, glm::vec3(1.0f))->AddComponent<Observer>();
            observer->gameEnding = ending;
            EnemyMover* mover = nullptr;
            if (i % 2 == 0) {
                auto* p = g->AddComponent<WaypointPatrol>();
                p->navMeshAgent = agent;
                for (const glm::vec3& d : {glm::vec3(3, 0, 0), glm::vec3(3, 0, 3), glm::vec3(0, 0, 3)}) {
                    GameObject* w = world.CreateGameObject("Waypoint");
                    w->transform()->SetPosition(at + d);
                    p->waypoints.emplace_back(w->transform());
                }
                mover = p;
            } else {
                mover = g->AddComponent<RandomNavMeshAgent>();
            }
            mover->radar = radar;
            mover->observer = observer;
            mover->detectionTag = "Player";
            movers.push_back(mover);
        }
        hero = world.CreateGameObject("Hero");
        hero->SetTag("Player");
        hero->AddComponent<engine::Rigidbody>()->isKinematic = true;
        hero->AddComponent<engine::SphereCollider>()->radius = 0.4f;
        // A catch would end play in the game; here the hero walks above the catch volumes.
        for (int i = 0; i < 60; ++i) Step();
    }
    void Step() {
        t += kFrame;
        hero->transform()->SetPosition({20.0f * float(std::cos(t * 0.3)), 2.5f, 10.0f * float(std::sin(t * 0.3))});
        world.Step(kFrame);
    }
};

void BM_FiftyEnemiesFrame(benchmark::State& state) {
    Enemies scene;
    for (auto _ : state) scene.Step();
}
BENCHMARK(BM_FiftyEnemiesFrame)->Unit(benchmark::kMicrosecond);

// The movers' own per-frame step for all 50, in the same scene.
void BM_FiftyEnemiesMoversOwnCode(benchmark::State& state) {
    Enemies scene;
    int frame = 0;
    for (auto _ : state) {
        for (EnemyMover* m : scene.movers) m->Update();
        // Every few hundred rounds the world moves on, so agents arrive and draw anew.
        if (++frame % 256 == 0) {
            state.PauseTiming();
            scene.Step();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FiftyEnemiesMoversOwnCode)->Unit(benchmark::kMicrosecond);

// A list-mode vacuum with 100 bodies listed and a base far enough away that
// none arrives; the bodies are put back now and then so their scale stays normal.
void BM_VacuumPullingHundredBodies(benchmark::State& state) {
    engine::World world;
    engine::RegisterEngineClasses();
    RegisterGameClasses();
    GameObject* base = world.CreateGameObject("Base");
    base->transform()->SetPosition({0, 0, 1000});
    auto* vacuum = world.CreateGameObject("Vacuum")->AddComponent<SuckObject>();
    vacuum->suckBase = base->transform();
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 100; ++i) {
        GameObject* g = world.CreateGameObject("Ghost");
        g->AddComponent<engine::Rigidbody>()->isKinematic = true;
        g->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        bodies.push_back(g);
        vacuum->Listener_AddToSuckList(g->transform());
    }
    auto reset = [&] {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->transform()->SetPosition({float(i % 10), 0.0f, float(i / 10)});
            bodies[i]->transform()->SetLocalScale(glm::vec3(1.0f));
        }
    };
    reset();
    world.Step(kFrame);
    int frame = 0;
    for (auto _ : state) {
        vacuum->Update();
        if (++frame % 512 == 0) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_VacuumPullingHundredBodies)->Unit(benchmark::kMicrosecond);

// 20 flickers (half random, half along a curve), 5 playing effects and one
// effect request a frame, their own per-frame code.
void BM_FlickeringLightsAndEffects(benchmark::State& state) {
    engine::World world;
    engine::RegisterEngineClasses();
    RegisterGameClasses();
    std::vector<LightFlicker*> flickers;
    for (int i = 0; i < 20; ++i) {
        GameObject* g = world.CreateGameObject("Torch");
        auto* light = g->AddComponent<engine::Light>();
        auto* renderer = g->AddComponent<engine::Renderer>();
        auto material = std::make_shared<engine::Material>();
        material->SetColor("_EmissionColor", engine::Color(1.0f, 0.5f, 0.2f, 1.0f));
        renderer->SetSharedMaterial(material);
        auto* f = g->AddComponent<LightFlicker>();
        f->flickeringLight = light;
        f->flickeringRenderer = renderer;
        if (i % 2) {
            f->flickerMode = LightFlicker::FlickerMode::AnimationCurve;
            f->intensityCurve = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 2.0f, 2.0f);
        }
        flickers.push_back(f);
    }
    auto* holder = world.CreateGameObject("VFX")->AddComponent<VFXHolder>();
    std::vector<engine::ParticleSystem*> effects;
    for (int i = 0; i < 5; ++i) {
        GameObject* g = world.CreateGameObject("Effect");
        g->transform()->SetParent(holder->transform());
        auto* p = g->AddComponent<engine::ParticleSystem>();
        p->loop = true;
        p->Play();
        effects.push_back(p);
        holder->vFXsData.push_back({VFXHolder::VFXType(i), p});
    }
    world.Step(kFrame);  // the flickers start
    int frame = 0;
    for (auto _ : state) {
        for (LightFlicker* f : flickers) f->Update();
        for (engine::ParticleSystem* p : effects) p->Update();
        holder->CreateVFX(VFXHolder::VFXType(frame++ % 5), {1, 0, 1}, glm::quat(1, 0, 0, 0), glm::vec3(1), nullptr);
    }
}
BENCHMARK(BM_FlickeringLightsAndEffects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
