// 1,000 animators stepped in one frame: each with parameters, a looping
// walk with clip events, a trigger-driven attack and a state behaviour.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/AnimClasses.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Component.h"
#include "engine/core/CoreClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/EngineClasses.h"
#include "game/GameClasses.h"

namespace {

using namespace engine;

class Footsteps : public Component {
    ENGINE_COMPONENT(Footsteps, Component)

public:
    // The names bound here have to match the strings in the controller below: "Step" is the
    // function of both Walk events, "A_M_Throw" the event name in the Attack state's behaviour.
    static void Bind(ClassBuilder<Footsteps>& b) {
        b.Handler("Step", &Footsteps::Step).Handler("A_M_Throw", &Footsteps::Throw);
    }
    int steps = 0;
    int throws = 0;
    void Step() { ++steps; }
    void Throw() { ++throws; }
};

// Walking toggles between Idle and Walk, and the Attack trigger leads out of either. Attack does
// not loop and its only way out is its exit time, back to Idle, even for an actor whose Walking is
// still set.
const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "Float", "default": 1}, {"name": "Walking", "type": "Bool"},
                 {"name": "Attack", "type": "Trigger"}],
  "states": [
    {"name": "Idle", "length": 2, "loop": true,
     "transitions": [{"to": "Walk", "conditions": [{"parameter": "Walking", "mode": "If"}], "duration": 0.2},
                     {"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]}]},
    {"name": "Walk", "length": 0.8, "loop": true, "speedParameter": "Speed",
     "events": [{"time": 0.1, "function": "Step"}, {"time": 0.5, "function": "Step"}],
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Walking", "mode": "IfNot"}], "duration": 0.2},
                     {"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]}]},
    {"name": "Attack", "length": 0.6,
     "behaviours": [{"type": "AnimatorStateMessage", "fields": {"eventsData": [
        {"triggerType": "StateUpdate", "eventName": "A_M_Throw", "triggerTime": 0.5}]}}],
     "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}
  ]})";

void BM_Animators1000OneFrame(benchmark::State& state) {
    engine::RegisterEngineClasses();
    RegisterGameClasses();
    auto world = std::make_unique<World>();
    auto asset = std::make_shared<AnimatorControllerAsset>();
    std::string error;
    // Parsed once, outside the timed loop; all 1,000 animators share this one asset.
    asset->controller = AnimatorController::Parse(kController, error);
    std::vector<Animator*> animators;
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = world->CreateGameObject("Actor");
        g->AddComponent<Footsteps>();
        auto* a = g->AddComponent<Animator>();
        a->runtimeAnimatorController = asset;
        // Speeds run from 0.8 to 1.799, so the walk cycles drift apart and their events spread
        // over the frames.
        a->SetFloat("Speed", 0.8f + 0.001f * float(i));
        animators.push_back(a);
    }
    AnimatorSystem& system = AnimatorSystem::Of(*world);
    std::int64_t frame = 0;
    for (auto _ : state) {
        // Every actor changes its mind now and then, at its own moment.
        state.PauseTiming();
        for (std::size_t i = 0; i < animators.size(); ++i) {
            // The index shifts each actor's schedule. Actor 10 reaches t = 90 at frame 80, which
            // clears Walking, and t = 180 at frame 170, which sets it. So 11 or 12 actors get a
            // Walking value in a frame, and 6 or 7 an Attack.
            const std::int64_t t = frame + std::int64_t(i);
            if (t % 90 == 0) animators[i]->SetBool("Walking", (t / 90) % 2 == 0);
            if (t % 150 == 0) animators[i]->SetTrigger("Attack");
        }
        ++frame;
        state.ResumeTiming();
        // Only the animator system is timed, not a whole world step. The fixed time step keeps the
        // simulated work independent of the machine's speed.
        system.Update(1.0f / 60.0f);
    }
    int steps = 0;
    for (Animator* a : animators) steps += a->GetComponent<Footsteps>()->steps;
    // One iteration is one frame, and the actors are new in each run, so this is the mean number
    // of Step calls per frame. Throws are not in it.
    state.counters["events/frame"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_Animators1000OneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
