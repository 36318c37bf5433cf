/*
 * Keeps an enemy's state and its list of detected targets in step. Radar entries and exits change
 * the list, and the first target left decides between Chase and Patrol; state changes go through
 * SetEnemyState, so the observer and the debug label follow. Update runs the patrol step and
 * catches targets that vanished without an exit. Enabled movers are also listed per world, so
 * others can find them.
 */
#include "game/enemies/EnemyMover.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/World.h"
#include "engine/render/DebugBuild.h"

namespace {
// Each world's enabled movers, so a mover can find the others near it
// without a physics query.
struct MoverList {
    std::vector<engine::Ref<EnemyMover>> movers;
};
// Outlives every call, so EnabledMovers can return a reference even when there is no current
// world.
const std::vector<engine::Ref<EnemyMover>> kNone;
}  // namespace

// Returns the live list, not a copy: enabling or disabling a mover while walking it changes it
// underneath the loop. Entries are references that can have gone empty, so check each one.
const std::vector<engine::Ref<EnemyMover>>& EnemyMover::EnabledMovers() {
    engine::World* w = engine::World::Current();
    return w ? w->Slots().Get<MoverList>().movers : kNone;
}

void EnemyMover::OnEnable() {
    if (engine::World* w = gameObject()->GetWorld()) w->Slots().Get<MoverList>().movers.emplace_back(this);
}

// Besides this mover, sweeps out entries whose mover no longer exists.
void EnemyMover::OnDisable() {
    if (engine::World* w = gameObject()->GetWorld())
        std::erase_if(w->Slots().Get<MoverList>().movers,
                      [this](const engine::Ref<EnemyMover>& m) { return !m || m.Get() == this; });
}

void EnemyMover::Bind(engine::ClassBuilder<EnemyMover>& b) {
    b.Field("radar", &EnemyMover::radar)
        .Field("detectionTag", &EnemyMover::detectionTag)
        .Field("targets", &EnemyMover::targets)
        .Field("enemyState", &EnemyMover::enemyState)
        .Field("observer", &EnemyMover::observer);
}

void EnemyMover::SetEnemyState(::EnemyState state) {
    enemyState = state;
    // Feared turns catching off; Patrol and Chase both turn it on.
    if (::Observer* o = observer.Get()) o->canCaught = state != ::EnemyState::Feared;
    // Outside debug builds the label object is never created.
    if (!engine::DebugBuild::IsOn()) return;
    if (!text) {
        engine::GameObject* label = gameObject()->GetWorld()->CreateGameObject("text");
        label->transform()->SetParent(transform(), false);
        // Set after parenting, so the offset is 2 units above the enemy and moves with it.
        label->transform()->SetLocalPosition(glm::vec3(0.0f, 2.0f, 0.0f));
        engine::TextMesh* mesh = label->AddComponent<engine::TextMesh>();
        mesh->SetCharacterSize(0.08f);
        mesh->SetFontSize(65);
        text = mesh;
    }
    text->SetText(engine::EnumName(state));
}

// A second release replaces the wait of the first, so only one routine is left to set the state.
void EnemyMover::Release() {
    if (patrolRoutine_.IsRunning()) StopCoroutine(patrolRoutine_);
    patrolRoutine_ = StartCoroutine(SetToPatrol());
}

engine::Routine EnemyMover::SetToPatrol() {
    for (;;) {
        engine::NavMeshAgent* agent = navMeshAgent.Get();
        // Waits only while the path is still being worked out and more than 0.5 remains. With the
        // path ready and 6 to go the loop ends at once; it does not wait for arrival. The agent is
        // fetched again each pass because it may vanish between frames.
        if (!agent || !(agent->PathPending() && agent->RemainingDistance() > 0.5f)) break;
        co_await engine::WaitForFrame{};
    }
    SetEnemyState(::EnemyState::Patrol);
}

bool EnemyMover::AgentReady() {
    const engine::NavMeshAgent* agent = navMeshAgent.Get();
    if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) {
        // Being ready again rearms the warning, so each new outage is logged once.
        reportedAgent_ = false;
        return true;
    }
    if (!reportedAgent_)
        engine::Log::Warning(
            GetClass().Name() +
                ": the navigation agent is missing, switched off or off the mesh; the enemy stands still",
            this);
    reportedAgent_ = true;
    return false;
}

bool EnemyMover::SendAgentTo(const glm::vec3& destination) {
    // The readiness check comes first because it also covers a missing agent, which the second
    // call would dereference.
    return AgentReady() && navMeshAgent->SetDestination(destination);
}

// Reads the radar at this moment; one assigned later is not heard until this runs again.
void EnemyMover::SubscribeRadar() {
    ColliderEvents* r = radar.Get();
    if (!r) {
        engine::Log::Error(GetClass().Name() + ": no radar, so no target is ever detected", this);
        return;
    }
    r->onEnterTrigger.AddListener(this, &EnemyMover::DetectWhoEnter);
    r->onExitTrigger.AddListener(this, &EnemyMover::UpdateWhoExit);
}

bool EnemyMover::PruneTargets() {
    // The empty check must come first, as the other two follow the reference.
    return std::erase_if(targets, [](const engine::Ref<engine::Transform>& t) {
               return !t || t->IsPendingDestroy() || !t->gameObject()->ActiveInHierarchy();
           }) > 0;
}

void EnemyMover::ChaseFirstOrPatrol() {
    if (targets.empty()) {
        SetEnemyState(::EnemyState::Patrol);
        return;
    }
    SendAgentTo(targets.front()->Position());
    SetEnemyState(::EnemyState::Chase);
}

void EnemyMover::DetectWhoEnter(engine::Collider* collider) {
    if (!Listening() || !collider || !collider->gameObject()->CompareTag(detectionTag)) return;
    // Clears dead entries first, so the front target used below can be followed.
    PruneTargets();
    engine::Transform* t = collider->transform();
    // A target reported again, for instance by a second collider on the same object, keeps its one
    // place in the list.
    if (std::none_of(targets.begin(), targets.end(), [t](const auto& r) { return r.Get() == t; }))
        targets.emplace_back(t);
    // The earliest-detected target still listed, not necessarily the one that just came in.
    SendAgentTo(targets.front()->Position());
    SetEnemyState(::EnemyState::Chase);
}

void EnemyMover::UpdateWhoExit(engine::Collider* collider) {
    if (!Listening() || !collider || !collider->gameObject()->CompareTag(detectionTag)) return;
    engine::Transform* t = collider->transform();
    std::erase_if(targets, [t](const auto& r) { return r.Get() == t; });
    PruneTargets();
    // With none left the enemy walks on to where it was heading and patrols from there.
    ChaseFirstOrPatrol();
}

// In Feared neither branch runs, so the agent keeps the destination it was given.
void EnemyMover::Update() {
    if (enemyState == ::EnemyState::Patrol) {
        PatrolStep();
    } else if (enemyState == ::EnemyState::Chase && !targets.empty() && PruneTargets()) {
        // A target destroyed or switched off while chased leaves no exit behind.
        ChaseFirstOrPatrol();
    }
}
