/*
 * The component side of a navigation agent: it holds the settings, while the path and the movement
 * live in the world's NavMeshWorld under id_. Enabling registers the agent with NavMeshSystem and
 * disabling takes it out. The other calls go through Navigation, and while that gives null the
 * queries answer with a neutral value such as the transform's position, zero or an empty path.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshAgent::Bind(ClassBuilder<NavMeshAgent>& b) {
    // The lambda is generic because the member pointers differ in type. A field added to Fields is
    // bound here without a change.
    NavMeshAgentDef::Fields([&b](const char* name, auto member) { b.Field(name, member); });
    b.Handler("ResetPath", &NavMeshAgent::ResetPath).Handler("SetIsStopped", &NavMeshAgent::SetIsStopped);
}

// Null without a world or while id_ is 0, the value of an agent that is not registered. Callers
// must test it before each use.
NavMeshWorld* NavMeshAgent::Navigation() const {
    World* w = gameObject()->GetWorld();
    return w && id_ ? &NavMeshSystem::Of(*w).Navigation() : nullptr;
}

void NavMeshAgent::OnEnable() {
    if (World* w = gameObject()->GetWorld()) NavMeshSystem::Of(*w).Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (World* w = gameObject()->GetWorld(); w && id_) NavMeshSystem::Of(*w).Unregister(*this);
}

void NavMeshAgent::OnDestroy() {
    OnDisable();
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    NavMeshWorld* nav = Navigation();
    if (!nav || !nav->IsOnNavMesh(id_)) {
        Log::Error("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.", this);
        return false;
    }
    // Settings written since the last frame count for the new path already.
    const NavAgentParams& p = Params();
    // Compared first so that unchanged settings are not sent again. applied_ must be updated along
    // with the crowd, or the comparison would work from stale values.
    if (!(p == applied_)) {
        applied_ = p;
        nav->SetAgentParams(id_, p);
    }
    return nav->SetDestination(id_, target);
}

glm::vec3 NavMeshAgent::Destination() const {
    NavMeshWorld* nav = Navigation();
    return nav ? nav->Destination(id_) : transform()->Position();
}

void NavMeshAgent::ResetPath() {
    if (NavMeshWorld* nav = Navigation()) nav->ResetPath(id_);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavMeshWorld* nav = Navigation();
    // The crowd works with points on the mesh and the transform sits baseOffset above them. With
    // an offset of 0.5, a warp to height 2.0 asks for the mesh at 1.5; if the agent lands at 1.4,
    // the object is put at 1.9.
    if (!nav || !nav->Warp(id_, position - glm::vec3(0.0f, baseOffset, 0.0f))) return false;
    transform()->SetPosition(nav->AgentPosition(id_) + glm::vec3(0.0f, baseOffset, 0.0f));
    // Stamped after the write, so that this move is not later mistaken for one made by hand.
    seen_.Take(transform());
    return true;
}

bool NavMeshAgent::CalculatePath(const glm::vec3& target, NavMeshPath& path) const {
    NavMeshWorld* nav = Navigation();
    if (!nav) {
        // Clears the corners so a caller that reuses a path does not walk an old one after a
        // failure.
        path.ClearCorners();
        return false;
    }
    return nav->CalculatePath(nav->AgentPosition(id_), target, areaMask, path);
}

// Also 0 for an agent that is not registered, so 0 alone does not prove arrival.
float NavMeshAgent::RemainingDistance() const {
    NavMeshWorld* nav = Navigation();
    return nav ? nav->RemainingDistance(id_) : 0.0f;
}

bool NavMeshAgent::HasPath() const {
    NavMeshWorld* nav = Navigation();
    return nav && nav->HasPath(id_);
}

bool NavMeshAgent::PathPending() const {
    NavMeshWorld* nav = Navigation();
    return nav && nav->PathPending(id_);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Kept even while the agent is not registered, so IsStopped gives the last value set.
    isStopped_ = stopped;
    if (NavMeshWorld* nav = Navigation()) nav->SetStopped(id_, stopped);
}

bool NavMeshAgent::IsOnNavMesh() const {
    NavMeshWorld* nav = Navigation();
    return nav && nav->IsOnNavMesh(id_);
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    NavMeshWorld* nav = Navigation();
    return nav ? nav->PathStatus(id_) : NavMeshPathStatus::PathInvalid;
}

NavMeshPath NavMeshAgent::Path() const {
    NavMeshWorld* nav = Navigation();
    return nav ? nav->AgentPath(id_) : NavMeshPath{};
}

glm::vec3 NavMeshAgent::Velocity() const {
    NavMeshWorld* nav = Navigation();
    return nav ? nav->AgentVelocity(id_) : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::DesiredVelocity() const {
    NavMeshWorld* nav = Navigation();
    return nav ? nav->AgentDesiredVelocity(id_) : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::SteeringTarget() const {
    NavMeshWorld* nav = Navigation();
    return nav ? nav->SteeringTarget(id_) : transform()->Position();
}

glm::vec3 NavMeshAgent::NextPosition() const {
    NavMeshWorld* nav = Navigation();
    return nav ? nav->AgentPosition(id_) : transform()->Position();
}

}  // namespace engine
