#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "game/blocks/ColliderEvents.h"
#include "game/enemies/EnemyState.h"
#include "game/enemies/Observer.h"

// What the two enemy movers share: the radar that detects targets by tag,
// the chase of the earliest-detected target still listed, the state that
// switches the catch volume, the return to patrol after a repelling zone
// lets go, and the state label of debug builds. Each mover walks its own
// route in PatrolStep.
class EnemyMover : public engine::Component {
    ENGINE_COMPONENT(EnemyMover, engine::Component)

public:
    static void Bind(engine::ClassBuilder<EnemyMover>& b);

    engine::Ref<engine::NavMeshAgent> Agent() const { return navMeshAgent; }
    // The shared radar a spawner's set-up hands over before the mover starts.
    void SetRadar(ColliderEvents* shared) { radar = shared; }
    ::EnemyState EnemyState() const { return enemyState; }
    // Stores the state, lets the observer catch unless feared, and shows the
    // state's name above the enemy in debug builds.
    void SetEnemyState(::EnemyState state);
    void SetFeared() { SetEnemyState(::EnemyState::Feared); }
    // Back to patrol once the flight is under way (SetToPatrol), keeping the
    // flight's destination.
    void Release();

    // Sends the agent on; an agent that is gone, switched off or off the
    // mesh is skipped, with one log line until it can walk again.
    bool SendAgentTo(const glm::vec3& destination);
    // Whether the agent can take a destination now: there, switched on and
    // on the mesh. When it cannot, one warning until it can again.
    bool AgentReady();

    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<ColliderEvents> radar;
    std::string detectionTag;
    std::vector<engine::Ref<engine::Transform>> targets;  // in order of detection
    ::EnemyState enemyState = ::EnemyState::Patrol;
    engine::Ref<::Observer> observer;
    engine::Ref<engine::TextMesh> text;  // the debug label, made on first use

    void Update() override;

    // The enabled movers of the current world, in the order they were enabled.
    static const std::vector<engine::Ref<EnemyMover>>& EnabledMovers();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The mover's own walk, run each frame in Patrol only.
    virtual void PatrolStep() {}
    // Listens to the radar's entries and exits; a missing radar is one error line.
    void SubscribeRadar();

    void DetectWhoEnter(engine::Collider* collider);
    void UpdateWhoExit(engine::Collider* collider);

private:
    engine::Routine SetToPatrol();
    // Drops targets destroyed or switched off while listed; true when any went.
    bool PruneTargets();
    // Heads for the first listed target, or patrols when none is left.
    void ChaseFirstOrPatrol();
    // A shared radar keeps calling every roamer that subscribed: one that is
    // switched off (captured, say) or going ignores it.
    bool Listening() const { return IsActiveAndEnabled() && !IsPendingDestroy(); }

    engine::RoutineHandle patrolRoutine_;
    bool reportedAgent_ = false;
};
