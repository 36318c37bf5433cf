/*
 * Keeps an enemy walking between random mesh points drawn from its radar's volume. PatrolStep asks
 * for a new point on arrival, when another enemy is in the way, or when the last search failed.
 * All of these go through MoveToNewRandomPosition, which leaves needsPoint_ set on failure so that
 * the next patrol step tries again.
 */
#include "game/enemies/RandomNavMeshAgent.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SerialTypes.h"
#include "engine/nav/NavMesh.h"

void RandomNavMeshAgent::Bind(engine::ClassBuilder<RandomNavMeshAgent>& b) {
    b.Field("checkBlockRadius", &RandomNavMeshAgent::checkBlockRadius)
        .Field("canFollowTarget", &RandomNavMeshAgent::canFollowTarget);
}

void RandomNavMeshAgent::Start() {
    // Fetched before the first move, which sends its destination through this agent.
    navMeshAgent = GetComponent<engine::NavMeshAgent>();
    MoveToNewRandomPosition();
    if (canFollowTarget) SubscribeRadar();
}

glm::vec3 RandomNavMeshAgent::RandomPointInBounds() {
    ColliderEvents* r = radar.Get();
    engine::Collider* area = r ? r->AttachedCollider() : nullptr;
    if (!area) {
        if (!reportedNoArea_)
            engine::Log::Error("RandomNavMeshAgent: the radar has no collider to roam in; roaming around the enemy",
                               this);
        reportedNoArea_ = true;
        return transform()->Position();
    }
    const engine::Bounds box = area->Bounds();
    // Extents are half sizes: a centre x of 10 with an extent of 4 gives points from 6 to 14.
    const glm::vec3 e = box.extents;
    // Drawn in the order x, y, z, so a seed gives the same walk.
    const float x = engine::Random::Range(-e.x, e.x);
    const float y = engine::Random::Range(-e.y, e.y);
    const float z = engine::Random::Range(-e.z, e.z);
    return box.center + glm::vec3(x, y, z);
}

bool RandomNavMeshAgent::MoveToNewRandomPosition() {
    if (!AgentReady()) {
        // Remembered, so an agent that becomes ready later still gets its first point from
        // PatrolStep.
        needsPoint_ = true;
        return false;
    }
    for (int draw = 0; draw < kDrawsPerFrame; ++draw) {
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(RandomPointInBounds(), hit, 10.0f, engine::NavMesh::AllAreas)) {
            needsPoint_ = false;
            return navMeshAgent->SetDestination(hit.position);
        }
    }
    // Never sent as a destination: a failed search has no point to walk to.
    needsPoint_ = true;
    return false;
}

bool RandomNavMeshAgent::CheckBlocked() const {
    const glm::vec3 heading = navMeshAgent->DesiredVelocity();
    // An enemy that wants to go nowhere has no direction to be blocked in.
    if (glm::dot(heading, heading) < 1e-6f) return false;
    const glm::vec3 here = transform()->Position();
    const float reach = checkBlockRadius * checkBlockRadius;
    // Only another enemy counts as an obstruction (walls and props are the
    // mesh's business), and only one ahead of where this one walks.
    for (const engine::Ref<EnemyMover>& other : EnabledMovers()) {
        const EnemyMover* m = other.Get();
        if (!m || m == this) continue;
        const glm::vec3 d = m->transform()->Position() - here;
        // Distances are compared squared, so a radius of 2 gives a reach of 4. An enemy offset by
        // (1, 0, 1) has 2 and is near enough, but counts only if the dot product with the heading
        // is positive, that is, not beside or behind.
        if (glm::dot(d, d) <= reach && glm::dot(d, heading) > 0.0f) return true;
    }
    return false;
}

void RandomNavMeshAgent::PatrolStep() {
    if (needsPoint_) {
        MoveToNewRandomPosition();
        return;
    }
    if (!AgentReady()) return;
    engine::NavMeshAgent* agent = navMeshAgent.Get();
    // While a path is still pending the remaining distance says nothing about arrival, so it is
    // not read then.
    if (agent->HasPath() && !agent->PathPending() && agent->RemainingDistance() < 0.5f) MoveToNewRandomPosition();
    // The sign is tested here because CheckBlocked squares the radius, and -2 would work like 2.
    if (checkBlockRadius > 0.0f && CheckBlocked()) isBlocked = true;
    if (isBlocked) {
        MoveToNewRandomPosition();
        // Cleared even if no point was found, since needsPoint_ then carries the retry.
        isBlocked = false;
    }
}
