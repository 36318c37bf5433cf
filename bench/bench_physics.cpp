// A physics step of a busy arena: 500 dynamic bodies kept moving inside a
// walled floor, crossing 50 trigger volumes whose stays reach a component.
// The same arena is also built in Bullet alone, so the engine's physics frame
// (scene sync, step, contact news, write-back, callbacks) can be set against
// bare stepping, both measured in one run.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "ThreadClock.h"

#include <memory>
#include <vector>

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

constexpr float kStep = 0.02f;  // seconds
constexpr int kSettleSteps = 25;  // past the first drops
constexpr float kSphereRadius = 0.4f;
constexpr float kCubeSize = 0.7f;

// Where everything stands, drawn once so both arenas get the same.
struct Layout {
    struct Block {
        glm::vec3 at;
        glm::vec3 size;
    };
    struct Mover {
        glm::vec3 at;
        glm::vec3 velocity;
        bool sphere;
    };
    std::vector<Block> walls;
    std::vector<Block> zones;
    std::vector<Mover> movers;

    Layout(int bodies, int triggers) {
        Random::InitState(7);
        walls = {{{0, -0.5f, 0}, {60, 1, 60}},
                 {{30.5f, 2, 0}, {1, 4, 60}},
                 {{-30.5f, 2, 0}, {1, 4, 60}},
                 {{0, 2, 30.5f}, {60, 4, 1}},
                 {{0, 2, -30.5f}, {60, 4, 1}}};
        for (int i = 0; i < triggers; ++i) {
            const float x = Random::Range(-25.0f, 25.0f);
            const float z = Random::Range(-25.0f, 25.0f);
            zones.push_back({{x, 1.0f, z}, {4, 2, 4}});
        }
        for (int i = 0; i < bodies; ++i) {
            Mover m;
            m.at.x = Random::Range(-28.0f, 28.0f);
            m.at.y = Random::Range(0.5f, 3.0f);
            m.at.z = Random::Range(-28.0f, 28.0f);
            m.velocity.x = Random::Range(-6.0f, 6.0f);
            m.velocity.y = 0.0f;
            m.velocity.z = Random::Range(-6.0f, 6.0f);
            m.sphere = i % 2 == 0;
            movers.push_back(m);
        }
    }
};

class StayCounter : public Component {
    ENGINE_COMPONENT(StayCounter, Component)

public:
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

// The arena as scene objects with components.
struct Arena {
    std::unique_ptr<World> world;
    std::vector<StayCounter*> counters;

    explicit Arena(const Layout& layout) {
        RegisterCoreClasses();
        RegisterPhysicsClasses();
        world = std::make_unique<World>();
        // Frictionless and fully elastic, so nothing settles or sleeps.
        auto bouncy = std::make_shared<PhysicMaterial>();
        bouncy->SetDynamicFriction(0.0f);
        bouncy->SetBounciness(1.0f);
        bouncy->SetFrictionCombine(PhysicMaterialCombine::Minimum);
        bouncy->SetBounceCombine(PhysicMaterialCombine::Maximum);
        for (const Layout::Block& w : layout.walls) {
            GameObject* g = world->CreateGameObject("Wall");
            g->transform()->SetPosition(w.at);
            auto* box = g->AddComponent<BoxCollider>();
            box->size = w.size;
            box->material = bouncy;
        }
        for (const Layout::Block& z : layout.zones) {
            GameObject* g = world->CreateGameObject("Zone");
            g->transform()->SetPosition(z.at);
            auto* box = g->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = z.size;
            counters.push_back(g->AddComponent<StayCounter>());
        }
        for (const Layout::Mover& m : layout.movers) {
            GameObject* g = world->CreateGameObject("Body");
            g->transform()->SetPosition(m.at);
            auto* rb = g->AddComponent<Rigidbody>();
            if (m.sphere) {
                auto* s = g->AddComponent<SphereCollider>();
                s->radius = kSphereRadius;
                s->material = bouncy;
            } else {
                auto* b = g->AddComponent<BoxCollider>();
                b->size = glm::vec3(kCubeSize);
                b->material = bouncy;
            }
            rb->SetVelocity(m.velocity);
        }
        for (int i = 0; i < kSettleSteps; ++i) world->Step(kStep);
    }

    PhysicsSystem& Physics() { return PhysicsSystem::Of(*world); }
    int Stays() const {
        int stays = 0;
        for (const StayCounter* c : counters) stays += c->stays;
        return stays;
    }
};

// The arena in Bullet alone: the same shapes, masses, materials and step,
// with the trigger overlaps read from the contact manifolds, as a program
// using Bullet directly would have to.
struct RawArena {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    long long overlaps = 0;

    explicit RawArena(const Layout& layout) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.getSolverInfo().m_numIterations = 6;
        const int statics = btBroadphaseProxy::StaticFilter;
        const int meetsMovers = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        auto fixed = [&](const Layout::Block& b, bool trigger) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(Shape(std::make_unique<btBoxShape>(Half(b.size))));
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.at)));
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o->setCollisionFlags(flags);
            o->setFriction(0.0f);
            o->setRestitution(1.0f);
            world.addCollisionObject(o.get(), statics, meetsMovers);
            objects.push_back(std::move(o));
        };
        for (const Layout::Block& w : layout.walls) fixed(w, false);
        for (const Layout::Block& z : layout.zones) fixed(z, true);
        for (const Layout::Mover& m : layout.movers) {
            btCollisionShape* shape = m.sphere
                                          ? Shape(std::make_unique<btSphereShape>(kSphereRadius))
                                          : Shape(std::make_unique<btBoxShape>(Half(glm::vec3(kCubeSize))));
            btVector3 inertia;
            shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(m.at));
            info.m_angularDamping = 0.05f;
            info.m_friction = 0.0f;
            info.m_restitution = 1.0f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setLinearVelocity(Bt(m.velocity));
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
        for (int i = 0; i < kSettleSteps; ++i) Step();
    }

    ~RawArena() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    // Kept out of line so an instruction count (callgrind) can name it.
    [[gnu::noinline]] void Step() {
        world.stepSimulation(kStep, 0, kStep);
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                if (m->getContactPoint(p).getDistance() <= 0.0f) {
                    ++overlaps;
                    break;
                }
            }
        }
    }

    btCollisionShape* Shape(std::unique_ptr<btCollisionShape> shape) {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }
    static btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
    static btVector3 Half(const glm::vec3& size) { return Bt(size * 0.5f); }
};

const Layout& Busy() {
    static const Layout layout(500, 50);
    return layout;
}

void BM_PhysicsStep500Bodies50Triggers(benchmark::State& state) {
    Arena arena(Busy());
    PhysicsSystem& physics = arena.Physics();
    const int before = arena.Stays();
    for (auto _ : state) physics.FixedStep(kStep);
    state.counters["stays/step"] = double(arena.Stays() - before) / double(state.iterations());
    state.counters["contacts/step"] = double(physics.Simulation().Contacts().size());
}
BENCHMARK(BM_PhysicsStep500Bodies50Triggers)->Unit(benchmark::kMillisecond);

// The engine's Bullet world alone, without the components: what the scene
// side adds is the difference to the step above.
void BM_PhysicsWorldOnly500Bodies50Triggers(benchmark::State& state) {
    Arena arena(Busy());
    PhysicsWorld& sim = arena.Physics().Simulation();
    for (auto _ : state) sim.Step(kStep);
}
BENCHMARK(BM_PhysicsWorldOnly500Bodies50Triggers)->Unit(benchmark::kMillisecond);

void BM_RawBullet500Bodies50Triggers(benchmark::State& state) {
    RawArena arena(Busy());
    const long long before = arena.overlaps;
    for (auto _ : state) arena.Step();
    state.counters["overlaps/step"] = double(arena.overlaps - before) / double(state.iterations());
}
BENCHMARK(BM_RawBullet500Bodies50Triggers)->Unit(benchmark::kMillisecond);

using bench_support::ThreadSeconds;

// Both arenas stepped in turn, each step timed on its own, so a busy machine
// slows both sides alike: `ratio` is the engine's step over Bullet's. With
// `world only` the engine side is its Bullet world without the components.
void PhysicsOverRawBullet(benchmark::State& state, bool worldOnly) {
    Arena arena(Busy());
    RawArena raw(Busy());
    PhysicsSystem& physics = arena.Physics();
    PhysicsWorld& sim = physics.Simulation();
    double engineSeconds = 0.0;
    double rawSeconds = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        if (worldOnly)
            sim.Step(kStep);
        else
            physics.FixedStep(kStep);
        const double t1 = ThreadSeconds();
        raw.Step();
        const double t2 = ThreadSeconds();
        engineSeconds += t1 - t0;
        rawSeconds += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = engineSeconds * 1e3 / n;
    state.counters["bullet_ms"] = rawSeconds * 1e3 / n;
    state.counters["ratio"] = rawSeconds > 0.0 ? engineSeconds / rawSeconds : 0.0;
}

// The target: the whole physics frame (sync, step, contact news, write-back,
// callbacks) within 1.05 times Bullet's bare step.
void BM_PhysicsFrameOverRawBullet(benchmark::State& state) {
    PhysicsOverRawBullet(state, false);
}
BENCHMARK(BM_PhysicsFrameOverRawBullet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PhysicsWorldOverRawBullet(benchmark::State& state) {
    PhysicsOverRawBullet(state, true);
}
BENCHMARK(BM_PhysicsWorldOverRawBullet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
