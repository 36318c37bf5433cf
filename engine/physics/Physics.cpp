/*
 * Answers spatial queries and passes settings through to the current world's physics. Each query
 * brings the physics system up to date, runs on the simulation, and turns the ids it gets back
 * into colliders, dropping those that have none. The gravity, trigger and layer settings go
 * straight to the simulation without that update.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Queries start here rather than at Current() because the simulation works on the collider state
// it was last given, which can lag behind the components.
PhysicsSystem& Synced() {
    PhysicsSystem& s = PhysicsSystem::Current();
    s.Sync();
    return s;
}

LayerBits Mask(int layerMask) {
    // Keeps the bits as they are, so -1 selects all 32 layers.
    return static_cast<LayerBits>(static_cast<std::uint32_t>(layerMask));
}

// Turns a simulation hit into one that names its collider. When the id has no collider it returns
// false and leaves `out` untouched.
bool ToHit(const PhysicsSystem& s, const PhysicsRayHit& in, RaycastHit& out) {
    Collider* c = s.ColliderFor(in.collider);
    if (!c) return false;
    out.point = in.point;
    out.normal = in.normal;
    out.distance = in.distance;
    out.collider = c;
    return true;
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    // Looked up at the time of the call, so enabling or disabling a body after the hit changes the
    // answer.
    return collider ? collider->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    // The body's transform comes first: a hit on a collider of a child object gives the transform
    // of the body that carries it.
    if (Rigidbody* rb = rigidbody()) return rb->transform();
    return collider ? collider->transform() : nullptr;
}

glm::vec3 Physics::Gravity() {
    return PhysicsSystem::Current().Simulation().Gravity();
}
void Physics::SetGravity(const glm::vec3& gravity) {
    PhysicsSystem::Current().Simulation().SetGravity(gravity);
}
bool Physics::QueriesHitTriggers() {
    return PhysicsSystem::Current().Simulation().QueriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsSystem::Current().Simulation().SetQueriesHitTriggers(hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    // Costs as much as the full form, whose hit details are dropped here.
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem& s = Synced();
    const auto hit = s.Simulation().Raycast(origin, direction, maxDistance, Mask(layerMask), triggers);
    // On a miss ToHit isn't reached, so hitInfo keeps what it held before; read it only after a
    // true result.
    return hit && ToHit(s, *hit, hitInfo);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem& s = Synced();
    std::vector<RaycastHit> out;
    for (const PhysicsRayHit& h :
         s.Simulation().RaycastAll(origin, direction, maxDistance, Mask(layerMask), triggers)) {
        RaycastHit hit;
        // Hits stay in the order the simulation gave them.
        if (ToHit(s, h, hit)) out.push_back(hit);
    }
    return out;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem& s = Synced();
    const auto hit = s.Simulation().SphereCast(origin, radius, direction, maxDistance, Mask(layerMask), triggers);
    return hit && ToHit(s, *hit, hitInfo);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsSystem& s = Synced();
    std::vector<Collider*> out;
    for (ColliderId id : s.Simulation().OverlapSphere(position, radius, Mask(layerMask), triggers)) {
        // Ids without a collider are skipped, so the list holds no null pointers.
        if (Collider* c = s.ColliderFor(id)) out.push_back(c);
    }
    return out;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Changes the pair in both directions; if either number is not a valid layer, nothing happens.
    PhysicsSystem::Current().Simulation().Layers().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsSystem::Current().Simulation().Layers().GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
    // The queries above do this by themselves; a call here brings the physics up to date without
    // asking one.
    Synced();
}

}  // namespace engine
