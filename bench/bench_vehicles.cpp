// The arcade vehicle's cost. One vehicle's physics step of game code (the
// controller's fixed update with its ground test, no physics world step),
// by ray and by sphere: target under 3 us. A whole frame of one physics step
// with the player's vehicle and 10 AI vehicles driving on ground with a ramp
// (physics, joints, the controllers, effects and sounds): target under
// 0.5 ms.

#include <benchmark/benchmark.h>

#include "engine/EngineClasses.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/rig/VirtualCamera.h"
#include "game/GameClasses.h"
#include "game/player/ArcadeVehicleController.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Builds a driving scene and times either the controller's fixed update alone or whole world
// steps. Arena owns the world and what its vehicles share, and drives two simulated seconds before
// handing over, so the timings start with vehicles in motion. Its Vehicle method assembles a
// rolling ball and a car body tied to it by a joint, then connects the controller to both. The
// player's vehicle is the first in the list, and the AI vehicles each get a target of their own.
// Both benchmarks report how many vehicles are on the ground, which tells whether the ground test
// was hitting anything.
constexpr int kGround = 8;
// Layer of balls and car bodies. It is not in the drivableSurface mask, so one vehicle does not
// count as ground for another.
constexpr int kVehicles = 9;
constexpr double kStep = 0.02;  // one physics step a frame

struct Arena {
    // Held by pointer so it can be created after the classes are registered and destroyed before
    // the preferences are wiped.
    std::unique_ptr<World> world;
    InputSystem* input = nullptr;
    // Plain pointers into the world; they dangle once it is reset.
    std::vector<ArcadeVehicleController*> vehicles;
    std::shared_ptr<AudioClip> loop = std::make_shared<AudioClip>("Loop", 2.0f);
    std::shared_ptr<Material> lit = std::make_shared<Material>();
    std::shared_ptr<Material> dark = std::make_shared<Material>();

    Arena(int aiVehicles, ArcadeVehicleController::GroundCheck check) {
        RegisterEngineClasses();
        RegisterGameClasses();
        PlayerPrefs::Close();
        world = std::make_unique<World>();
        input = world->EnsureSystem<InputSystem>();

        GameObject* ground = world->CreateGameObject("Ground");
        ground->SetLayer(kGround);
        // The box is 1 high, so its top lies at y 0, the height the vehicles' start positions are
        // measured from.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = glm::vec3(400, 1, 400);
        GameObject* ramp = world->CreateGameObject("Ramp");
        ramp->SetLayer(kGround);
        ramp->transform()->SetPosition({0, 0.45f, 12});
        // Tilted up towards +z. The top face starts near z 6 about 0.1 below the ground and climbs
        // to nearly 2 at z 18, so a vehicle coming from the origin meets no step.
        ramp->transform()->SetRotation(Quat::Euler(-10, 0, 0));
        ramp->AddComponent<BoxCollider>()->size = glm::vec3(8, 1, 12);

        vehicles.push_back(Vehicle({0, 0, 0}, false, nullptr, check));
        for (int i = 0; i < aiVehicles; ++i) {
            // Spreads the AI vehicles evenly around a circle. With 10 of them, i = 5 gives half a
            // turn: the target is at x -30, z 0, and the start at x 0, z -32. The starts form a
            // ring of radius 12 around z -20, neighbours about 7.4 apart. With no AI vehicles the
            // loop body, and so the division, is never reached.
            const float a = float(i) / float(aiVehicles) * 6.2831853f;
            GameObject* target = world->CreateGameObject("Target");
            target->transform()->SetPosition({30 * std::cos(a), 0.5f, 30 * std::sin(a)});
            vehicles.push_back(Vehicle({12 * std::sin(a), 0, 12 * std::cos(a) - 20}, true, target->transform(), check));
        }
        // The player drives a wide circle, throttle held.
        input->SetAxis("Vertical", 1);
        input->SetAxis("Horizontal", 0.3f);
        for (int i = 0; i < 100; ++i) world->Step(kStep);  // under way, past the starts
    }
    ~Arena() {
        // The world goes first, so that nothing in it can still store a preference after
        // DeleteAll.
        world.reset();
        PlayerPrefs::DeleteAll();
    }

    ArcadeVehicleController* Vehicle(const glm::vec3& at, bool ai, Transform* target,
                                     ArcadeVehicleController::GroundCheck check) {
        GameObject* ballObject = world->CreateGameObject("Ball");
        // Ball and car stay inactive while they are put together, so their components do not start
        // with references still unset. A new field belongs before the SetActive(true) calls at the
        // end.
        ballObject->SetActive(false);
        ballObject->SetLayer(kVehicles);
        ballObject->transform()->SetPosition(at + glm::vec3(0, 0.5f, 0));
        auto* ball = ballObject->AddComponent<Rigidbody>();
        ball->angularDrag = 0;
        ball->maxAngularVelocity = 100;
        auto* sphere = ballObject->AddComponent<SphereCollider>();
        // One material object for both the sphere and the controller's frictionMaterial, so
        // friction set through the controller acts on the rolling ball.
        auto tyres = std::make_shared<PhysicMaterial>();
        sphere->material = tyres;

        GameObject* car = world->CreateGameObject("Car");
        car->SetActive(false);
        car->SetLayer(kVehicles);
        // The same point as the ball, so the joint starts with both bodies in place and has no gap
        // to pull shut.
        car->transform()->SetPosition(at + glm::vec3(0, 0.5f, 0));
        auto* body = car->AddComponent<Rigidbody>();
        body->mass = 0.5f;
        // The body does not fall by itself; the joint makes it follow the ball.
        body->useGravity = false;
        body->angularDrag = 6;
        auto* box = car->AddComponent<BoxCollider>();
        box->center = {0, 0.4f, 0};
        box->size = {1.6f, 0.5f, 3};
        car->AddComponent<BallJoint>()->connectedBody = ball;

        // The position is local to the parent. Attaching with false keeps the child's local values
        // instead of its world placement.
        auto child = [&](const char* name, Transform* parent, const glm::vec3& p) {
            GameObject* g = world->CreateGameObject(name);
            g->transform()->SetParent(parent, false);
            g->transform()->SetLocalPosition(p);
            return g;
        };
        auto* v = car->AddComponent<ArcadeVehicleController>();
        v->groundCheck = check;
        // A bit mask, not a layer number: layer 8 becomes 1 << 8 = 256.
        v->drivableSurface = 1 << kGround;
        v->maxSpeed = 14;
        v->accelaration = 12;
        v->turn = 0.06f;
        v->aiMode = ai;
        v->aiTarget = target;
        v->rb = ball;
        v->carBody = body;
        // Falls from 1 at input 0 to 0.3 at input 0.2, so 0.1 gives 0.65.
        v->frictionCurve = AnimationCurve::Linear(0, 1, 0.2f, 0.3f);
        v->turnCurve = AnimationCurve(std::vector<Keyframe>{{0, 0}, {0.3f, 1}, {1, 1}});
        v->frictionMaterial = tyres;
        // The mesh hangs below a pivot of its own, so it can lean without turning the physics
        // body. The brake lights are children of the mesh and lean with it.
        Transform* pivot = child("BodyPivot", car->transform(), {})->transform();
        GameObject* mesh = child("BodyMesh", pivot, {0, 0.4f, 0});
        v->bodyMesh = mesh->transform();
        // Emptied first, so the lists hold exactly the two wheels per axle added below, whatever
        // the component starts with.
        v->frontWheels.clear();
        v->rearWheels.clear();
        for (float x : {-0.8f, 0.8f}) {
            GameObject* front = child("Front", car->transform(), {x, 0, 1.1f});
            child("Tyre", front->transform(), {});
            v->frontWheels.push_back(front->transform());
            v->rearWheels.push_back(child("Rear", car->transform(), {x, 0, -1.1f})->transform());
            v->breakLights.push_back(child("Brake", mesh->transform(), {x, 0.1f, -1.5f})->AddComponent<Renderer>());
        }
        v->useEffects = true;
        // The car starts 0.5 above the ground, so a local height of -0.45 puts the trail 0.05
        // above the surface.
        v->RLSkid = child("SkidRL", car->transform(), {-0.8f, -0.45f, -1.1f})->AddComponent<TrailRenderer>();
        v->RRSkid = child("SkidRR", car->transform(), {0.8f, -0.45f, -1.1f})->AddComponent<TrailRenderer>();
        v->RLSmoke = child("SmokeRL", car->transform(), {})->AddComponent<ParticleSystem>();
        v->RRSmoke = child("SmokeRR", car->transform(), {})->AddComponent<ParticleSystem>();
        // Goes over the two sound fields by address so that each gets its own AudioSource; the
        // clip is shared by all vehicles.
        for (Ref<AudioSource>* sound : {&v->engineSound, &v->skidSound}) {
            auto* s = child("Sound", car->transform(), {})->AddComponent<AudioSource>();
            s->clip = loop;
            s->loop = true;
            *sound = s;
        }
        v->minPitch = 0.6f;
        v->maxPitch = 2.2f;
        v->bodyTilt = 8;
        v->breakMaterial = lit;
        v->noBreakMaterial = dark;
        child("FollowCamera", car->transform(), {0, 3, -7})->AddComponent<VirtualCamera>()->follow = car->transform();
        // The ball comes first, so the body that the joint and the controller refer to is already
        // active when the car starts.
        ballObject->SetActive(true);
        car->SetActive(true);
        return v;
    }
};

void BM_ArcadeVehiclePhysicsStepGameCode(benchmark::State& state) {
    // The argument is cast straight to the enum, so the values 0 and 1, and the label below, must
    // keep matching the order of GroundCheck.
    Arena arena(0, static_cast<ArcadeVehicleController::GroundCheck>(state.range(0)));
    ArcadeVehicleController* vehicle = arena.vehicles.front();
    // Inside a physics step, as the frame loop calls it.
    arena.world->TimeData().inFixedStep = true;
    for (auto _ : state) {
        // Called directly, with no world step in between, so the physics never integrates what the
        // controller applies and the time holds game code only.
        vehicle->FixedUpdate();
        // Makes the compiler treat memory as read here, so it cannot drop the writes of the
        // update.
        benchmark::ClobberMemory();
    }
    arena.world->TimeData().inFixedStep = false;
    // A 0 means the last ground test found nothing, so the time would be that of a vehicle in the
    // air.
    state.counters["grounded"] = vehicle->Grounded() ? 1 : 0;
    state.SetLabel(state.range(0) == 0 ? "ray" : "sphere");
}
BENCHMARK(BM_ArcadeVehiclePhysicsStepGameCode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlayerAndTenAiVehiclesFrame(benchmark::State& state) {
    Arena arena(10, ArcadeVehicleController::GroundCheck::RayCast);
    // The scene drives on from frame to frame, so the result averages over changing positions and
    // contacts, not one repeated state.
    for (auto _ : state) arena.world->Step(kStep);
    int grounded = 0;
    // Counted after the last frame only; it can be below the vehicle count when some are off the
    // ground at that moment.
    for (ArcadeVehicleController* v : arena.vehicles) grounded += v->Grounded() ? 1 : 0;
    state.counters["vehicles"] = double(arena.vehicles.size());
    state.counters["grounded"] = grounded;
}
BENCHMARK(BM_PlayerAndTenAiVehiclesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
