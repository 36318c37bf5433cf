// A physics step of a busy arena: 500 dynamic bodies kept moving inside a
// walled floor, crossing 50 trigger volumes whose stays reach a component.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/CoreClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

class StayCounter : public Component {
    ENGINE_COMPONENT(StayCounter, Component)

public:
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

struct Arena {
    std::unique_ptr<World> world;
    std::vector<StayCounter*> counters;

    Arena(int bodies, int triggers) {
        RegisterCoreClasses();
        RegisterPhysicsClasses();
        world = std::make_unique<World>();
        Random::InitState(7);
        // Frictionless and fully elastic, so nothing settles or sleeps.
        auto bouncy = std::make_shared<PhysicMaterial>();
        bouncy->SetDynamicFriction(0.0f);
        bouncy->SetBounciness(1.0f);
        bouncy->SetFrictionCombine(PhysicMaterialCombine::Minimum);
        bouncy->SetBounceCombine(PhysicMaterialCombine::Maximum);
        auto wall = [&](const glm::vec3& at, const glm::vec3& size) {
            GameObject* g = world->CreateGameObject("Wall");
            g->transform()->SetPosition(at);
            auto* box = g->AddComponent<BoxCollider>();
            box->size = size;
            box->material = bouncy;
        };
        wall({0, -0.5f, 0}, {60, 1, 60});
        wall({30.5f, 2, 0}, {1, 4, 60});
        wall({-30.5f, 2, 0}, {1, 4, 60});
        wall({0, 2, 30.5f}, {60, 4, 1});
        wall({0, 2, -30.5f}, {60, 4, 1});
        for (int i = 0; i < triggers; ++i) {
            GameObject* g = world->CreateGameObject("Zone");
            g->transform()->SetPosition({Random::Range(-25.0f, 25.0f), 1.0f, Random::Range(-25.0f, 25.0f)});
            auto* box = g->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {4, 2, 4};
            counters.push_back(g->AddComponent<StayCounter>());
        }
        for (int i = 0; i < bodies; ++i) {
            GameObject* g = world->CreateGameObject("Body");
            g->transform()->SetPosition(
                {Random::Range(-28.0f, 28.0f), Random::Range(0.5f, 3.0f), Random::Range(-28.0f, 28.0f)});
            auto* rb = g->AddComponent<Rigidbody>();
            if (i % 2 == 0) {
                auto* s = g->AddComponent<SphereCollider>();
                s->radius = 0.4f;
                s->material = bouncy;
            } else {
                auto* b = g->AddComponent<BoxCollider>();
                b->size = glm::vec3(0.7f);
                b->material = bouncy;
            }
            rb->SetVelocity({Random::Range(-6.0f, 6.0f), 0.0f, Random::Range(-6.0f, 6.0f)});
        }
        for (int i = 0; i < 25; ++i) world->Step(0.02);  // past the first drops
    }
};

void BM_PhysicsStep500Bodies50Triggers(benchmark::State& state) {
    Arena arena(500, 50);
    PhysicsSystem& physics = PhysicsSystem::Of(*arena.world);
    for (auto _ : state) physics.FixedStep(0.02f);
    int stays = 0;
    for (StayCounter* c : arena.counters) stays += c->stays;
    state.counters["stays/step"] = benchmark::Counter(double(stays) / double(state.iterations()));
    state.counters["contacts/step"] = double(physics.Simulation().Contacts().size());
}
BENCHMARK(BM_PhysicsStep500Bodies50Triggers)->Unit(benchmark::kMillisecond);

// The same arena, Bullet's world alone: what the components add is the difference.
void BM_PhysicsWorldOnly500Bodies50Triggers(benchmark::State& state) {
    Arena arena(500, 50);
    PhysicsWorld& sim = PhysicsSystem::Of(*arena.world).Simulation();
    for (auto _ : state) sim.Step(0.02f);
}
BENCHMARK(BM_PhysicsWorldOnly500Bodies50Triggers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
