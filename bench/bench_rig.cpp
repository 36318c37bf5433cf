// The camera rig's late update: the brain following one orbiting virtual
// camera, the brain blending between two of them, and the game's follow
// camera (a drag driving the orbit, then the rig) as a play scene has it.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/rig/AimBody.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/OrbitalFollowBody.h"
#include "engine/rig/RigSystem.h"
#include "engine/rig/VirtualCamera.h"
#include "game/play/GameManager.h"
#include "game/player/GameHUDManager.h"
#include "game/player/OrbitCameraInputApplier.h"
#include "game/player/PlayerVirtualCamera.h"
#include "game/player/PlayerVirtualCameraOverride.h"
#include "game/player/UIInputMapper.h"

namespace {

using namespace engine;

// A follow camera as the play scenes set it up: orbit round the hero,
// recentering on, aiming at a point beside the hero's shoulder.
VirtualCamera* FollowCamera(World& world, Transform* hero, int priority, float bias) {
    GameObject* g = world.CreateGameObject("Follow");
    auto* cam = g->AddComponent<VirtualCamera>();
    auto* orbit = g->AddComponent<OrbitalFollowBody>();
    auto* aim = g->AddComponent<AimBody>();
    cam->priority = priority;
    cam->SetFollow(hero);
    cam->SetLookAt(hero);
    orbit->followOffset = {5.56f, 2.39f, 3.29f};
    orbit->headingBias = bias;
    orbit->recentering = {true, 0.0f, 1.0f};
    orbit->horizontalAxis.inputValue = 0.3f;
    aim->trackedObjectOffset = {1.36f, 0.91f, 0.0f};
    return cam;
}

struct Rig {
    std::unique_ptr<World> world = std::make_unique<World>();
    Transform* hero = nullptr;
    CameraBrain* brain = nullptr;

    Rig() {
        hero = world->CreateGameObject("Hero")->transform();
        brain = world->CreateGameObject("Gameplay Camera")->AddComponent<CameraBrain>();
        FollowCamera(*world, hero, 10, 110.0f);
        world->Step(1.0 / 60.0);
    }
    // The hero walks a circle, so the orbit and the aim have work every frame.
    void Step(RigSystem& rig, int frame) {
        const float a = float(frame % 3600) * 0.01f;
        hero->SetPositionAndRotation({std::cos(a) * 10.0f, 0.0f, std::sin(a) * 10.0f}, Quat::Euler(0, a * 57.3f, 0));
        rig.LateUpdate(1.0f / 60.0f);
    }
};

void BM_BrainLateUpdateOneCamera(benchmark::State& state) {
    Rig r;
    RigSystem& rig = RigSystem::Of(*r.world);
    int frame = 0;
    for (auto _ : state) r.Step(rig, frame++);
    benchmark::DoNotOptimize(r.brain->transform()->Position());
}
BENCHMARK(BM_BrainLateUpdateOneCamera);

void BM_BrainLateUpdateBlendingTwo(benchmark::State& state) {
    Rig r;
    r.brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1e6f};  // still blending when the run ends
    FollowCamera(*r.world, r.hero, 20, -30.0f);
    RigSystem& rig = RigSystem::Of(*r.world);
    rig.LateUpdate(1.0f / 60.0f);
    if (!r.brain->IsBlending()) state.SkipWithError("the brain is not blending");
    int frame = 0;
    for (auto _ : state) r.Step(rig, frame++);
    if (!r.brain->IsBlending()) state.SkipWithError("the blend ended during the run");
    benchmark::DoNotOptimize(r.brain->transform()->Position());
}
BENCHMARK(BM_BrainLateUpdateBlendingTwo);

// The hub's touch controls with a drag held on the camera-look area, the
// player follow camera with a scene override applied, and the orbit applier;
// each iteration is the applier's late update and then the rig's.
void BM_FollowCameraLateUpdateWithBrain(benchmark::State& state) {
    Rig r;
    LogCapture quiet;  // the bare hub's complaints about its missing registry
    World& w = *r.world;
    VirtualCamera* cam = FollowCamera(w, r.hero, 10, 110.0f);
    cam->gameObject()->AddComponent<PlayerVirtualCamera>()->playerCamera = cam;
    GameObject* overrideObject = w.CreateGameObject("Override");
    overrideObject->SetActive(false);
    auto* scene = overrideObject->AddComponent<PlayerVirtualCameraOverride>();
    scene->followTarget = r.hero;
    scene->lookAtTarget = r.hero;
    overrideObject->SetActive(true);
    auto* hud = w.CreateGameObject("Controls")->AddComponent<GameHUDManager>();
    hud->cameraInput = w.CreateGameObject("CameraLook")->AddComponent<UIInputMapper>();
    hud->aimInput = w.CreateGameObject("AimArea")->AddComponent<UIInputMapper>();
    hud->cameraInput->inputVector = {3.0f, 0.0f};
    GameObject* hubObject = w.CreateGameObject("GameManager");
    hubObject->SetActive(false);
    hubObject->AddComponent<GameManager>()->controllerHud = hud;
    hubObject->SetActive(true);
    auto* applier = w.CreateGameObject("Rig")->AddComponent<OrbitCameraInputApplier>();
    applier->orbitCamera = cam;
    Component& late = *applier;  // the late update the frame loop calls
    RigSystem& rig = RigSystem::Of(w);
    late.LateUpdate();
    rig.LateUpdate(1.0f / 60.0f);
    if (r.brain->ActiveVirtualCamera() != cam || cam->GetOrbitalBody()->horizontalAxis.inputValue != 1.0f)
        state.SkipWithError("the follow camera is not live or not driven");
    int frame = 0;
    for (auto _ : state) {
        late.LateUpdate();
        r.Step(rig, frame++);
    }
    benchmark::DoNotOptimize(r.brain->transform()->Position());
}
BENCHMARK(BM_FollowCameraLateUpdateWithBrain);

}  // namespace

BENCHMARK_MAIN();
