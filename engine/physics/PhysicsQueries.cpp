/*
 * Answers rays, sphere sweeps and sphere overlaps by handing Bullet a callback object and turning
 * what it collects into collider ids and hit records. Each public query refreshes the bounds
 * first, then runs its Bullet test. During that test needsCollision throws out whole objects by
 * layer and trigger, and addSingleResult finds the single collider behind a hit and checks its
 * layer again. SphereCast depends on OverlapSphere, which tells it what the sphere already cuts
 * into at its start.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/geometric.hpp>

#include "engine/physics/BulletSupport.h"
#include "engine/physics/PhysicsWorldInternal.h"

// Rays, sphere casts and overlaps.

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;
using physics_internal::ColliderBehind;
using physics_internal::Side;
using physics_internal::SideOf;

bool PhysicsWorld::QueryHitsTriggers(QueryTriggerInteraction triggers) const {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return settings_.queriesHitTriggers;
}

namespace {

// Shared test of whether a query may see an object at all.
bool QueryMaySee(const btCollisionObject* o, LayerBits mask, bool hitTriggers) {
    const Side s = SideOf(o);
    if (s.foreign || s.shapeless) return false;
    if (s.collider) {
        if (s.trigger && !hitTriggers) return false;
        // Bit number layer of the mask decides: with mask 5 (binary 101) layer 2 gives 5 >> 2 = 1
        // and is seen, while layer 1 gives 2, whose lowest bit is 0.
        return (mask >> s.layer & 1u) != 0;
    }
    // A body's own object: its children are checked one by one after the
    // narrow phase, so a body with no solid child in the mask (a vehicle
    // casting past its own parts) is left out before that costly test.
    if (s.body) {
        for (const PhysicsCollider* c : s.body->Colliders())
            if (c->Enabled() && !c->IsTrigger() && (mask >> c->Layer() & 1u) != 0) return true;
        return false;
    }
    return true;
}

bool Contains(const PhysicsCollider& c, const glm::vec3& worldPoint) {
    if (!c.Shape().IsConvex()) return false;
    // Undoing the collider's position and then its rotation puts the point in the shape's own
    // frame; scale plays no part, as shapes are held at their final size.
    const glm::vec3 local = glm::inverse(c.WorldRotation()) * (worldPoint - c.WorldPosition());
    return c.Shape().ContainsLocalPoint(local);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerBits mask, bool triggers, bool all)
        : from_(from), to_(to), mask_(mask), triggers_(triggers), all_(all) {
        // Triangles struck from behind are passed over, so a ray that starts beneath a one-sided
        // ground mesh goes through it.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryMaySee(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet reports the child's index in m_triangleIndex; -1 stands for
        // no part information at all.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        PhysicsCollider* c = ColliderBehind(r.m_collisionObject, child);
        // needsCollision lets a body through when just one of its children fits the mask, so the
        // child really hit is tested here. Returning the fraction unchanged leaves the ray's reach
        // as it was.
        if (!c || (mask_ >> c->Layer() & 1u) == 0) return m_closestHitFraction;
        // A ray that starts inside a box, sphere or capsule, or on its surface, does not report
        // that collider and can still hit what lies beyond.
        if (Contains(*c, ToGlm(from_))) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        PhysicsRayHit hit;
        hit.collider = c->Id();
        hit.point = ToGlm(from_.lerp(to_, r.m_hitFraction));
        hit.normal = glm::normalize(ToGlm(normal));
        hit.distance = float(r.m_hitFraction) * (to_ - from_).length();
        if (all_) {
            // m_closestHitFraction is left alone here, so Bullet goes on to report hits both
            // nearer and farther; they arrive in no useful order.
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        // Shrinking the fraction makes Bullet discard anything farther, so each accepted hit is
        // nearer than the one it replaces and the last one standing is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, hit);
        return r.m_hitFraction;
    }

    btVector3 from_, to_;
    LayerBits mask_;
    bool triggers_;
    bool all_;
    std::vector<PhysicsRayHit> hits;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, LayerBits mask, bool triggers,
                  std::vector<ColliderId> startOverlaps)
        : from_(from), to_(to), mask_(mask), triggers_(triggers), startOverlaps_(std::move(startOverlaps)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryMaySee(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        PhysicsCollider* c = ColliderBehind(r.m_hitCollisionObject, child);
        if (!c || (mask_ >> c->Layer() & 1u) == 0) return m_closestHitFraction;
        // A collider the sphere already cut into at its start is skipped without shortening the
        // sweep, which can then reach what lies behind it.
        if (r.m_hitFraction <= 0.0f ||
            std::find(startOverlaps_.begin(), startOverlaps_.end(), c->Id()) != startOverlaps_.end()) {
            return m_closestHitFraction;
        }
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.collider = c->Id();
        // Despite its name, Bullet gives m_hitPointLocal in world space for convex sweeps, so it
        // is not transformed.
        hit.point = ToGlm(r.m_hitPointLocal);
        hit.normal = glm::normalize(ToGlm(normal));
        // This is how far the sphere's centre travels, not the gap to the hit point: radius 0.5
        // against a wall 10 metres away gives 9.5.
        hit.distance = float(r.m_hitFraction) * (to_ - from_).length();
        m_closestHitFraction = r.m_hitFraction;
        found = true;
        return r.m_hitFraction;
    }

    btVector3 from_, to_;
    LayerBits mask_;
    bool triggers_;
    std::vector<ColliderId> startOverlaps_;
    PhysicsRayHit hit;
    bool found = false;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, LayerBits mask, bool triggers)
        : probe_(probe), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != probe_ && QueryMaySee(o, mask_, triggers_);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports near misses with a positive distance; only touching or overlapping
        // pairs count.
        if (cp.getDistance() > 0.0f) return 0.0f;
        const bool firstIsProbe = w0->getCollisionObject() == probe_;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        PhysicsCollider* c = ColliderBehind(other, firstIsProbe ? index1 : index0);
        if (!c || (mask_ >> c->Layer() & 1u) == 0) return 0.0f;
        // One pair can yield several contact points, yet each collider is listed once.
        if (std::find(found.begin(), found.end(), c->Id()) == found.end()) found.push_back(c->Id());
        return 0.0f;
    }

    const btCollisionObject* probe_;
    LayerBits mask_;
    bool triggers_;
    std::vector<ColliderId> found;
};

constexpr float kLongestQuery = 100000.0f;  // metres; stands in for an endless ray

}  // namespace

std::optional<PhysicsRayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                   float maxDistance, LayerBits mask,
                                                   QueryTriggerInteraction triggers) const {
    RefreshBounds();
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused too; a zero direction has
    // no heading and would divide by zero below.
    if (len <= 0.0f || !(maxDistance > 0.0f)) return std::nullopt;
    const float reach = std::min(maxDistance, kLongestQuery);
    const btVector3 from = ToBt(origin);
    // The direction need not be of unit length: (0, 0, 2) with reach 10 is divided by 2 and ends
    // 10 metres along z. Capping the reach keeps an infinite maxDistance from producing infinite
    // or NaN coordinates.
    const btVector3 to = ToBt(origin + direction / len * reach);
    RayCallback cb(from, to, mask, QueryHitsTriggers(triggers), false);
    impl_->world->rayTest(from, to, cb);
    if (cb.hits.empty()) return std::nullopt;
    return cb.hits.front();
}

std::vector<PhysicsRayHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, LayerBits mask,
                                                    QueryTriggerInteraction triggers) const {
    RefreshBounds();
    const float len = glm::length(direction);
    if (len <= 0.0f || !(maxDistance > 0.0f)) return {};
    const float reach = std::min(maxDistance, kLongestQuery);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / len * reach);
    RayCallback cb(from, to, mask, QueryHitsTriggers(triggers), true);
    impl_->world->rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const PhysicsRayHit& a, const PhysicsRayHit& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.collider < b.collider);
    });
    std::vector<PhysicsRayHit> out;
    for (const PhysicsRayHit& h : cb.hits) {
        // A mesh can be struck through several triangles; as the list is sorted, the first entry
        // of a collider is its nearest and later ones are dropped.
        const bool seen =
            std::any_of(out.begin(), out.end(), [&](const PhysicsRayHit& o) { return o.collider == h.collider; });
        if (!seen) out.push_back(h);
    }
    return out;
}

std::optional<PhysicsRayHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                      float maxDistance, LayerBits mask,
                                                      QueryTriggerInteraction triggers) const {
    RefreshBounds();
    const float len = glm::length(direction);
    if (len <= 0.0f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return std::nullopt;
    const float reach = std::min(maxDistance, kLongestQuery);
    const glm::vec3 end = origin + direction / len * reach;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(end));
    // A sphere that already overlaps a collider at its start does not report it;
    // one that only touches it does.
    std::vector<ColliderId> start = OverlapSphere(origin, radius * 0.999f, mask, QueryTriggerInteraction::Collide);
    SweepCallback cb(from.getOrigin(), to.getOrigin(), mask, QueryHitsTriggers(triggers), std::move(start));
    impl_->world->convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.found) return std::nullopt;
    return cb.hit;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerBits mask,
                                                    QueryTriggerInteraction triggers) const {
    RefreshBounds();
    if (!(radius > 0.0f)) return {};
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world, so the query leaves no trace
    // in the simulation.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&probe, mask, QueryHitsTriggers(triggers));
    impl_->world->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end());
    return cb.found;
}

}  // namespace engine
