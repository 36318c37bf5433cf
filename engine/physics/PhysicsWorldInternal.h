#pragma once

// What the physics world's sources share (world, contacts, queries): the
// Bullet objects behind a PhysicsWorld, how a Bullet object maps back to the
// engine's bodies and colliders, and the pair filter. For the physics
// sources only (it pulls in Bullet's headers).

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/BulletSupport.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics_internal {

// What one side of a pair is, from the engine's point of view.
struct Side {
    PhysicsBody* body = nullptr;
    PhysicsCollider* collider = nullptr;  // none for a body's own object
    bool trigger = false;
    bool shapeless = false;
    int layer = 0;
    bool foreign = true;
};

inline Side SideOf(const btCollisionObject* o) {
    Side s;
    switch (o->getUserIndex()) {
        case bullet::kBodyObject: {
            auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
            s.body = b;
            // A body without solid colliders only carries its triggers, which are objects of their own.
            s.shapeless = (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
            s.foreign = false;
            break;
        }
        case bullet::kColliderObject: {
            auto* c = static_cast<PhysicsCollider*>(o->getUserPointer());
            s.body = c->AttachedBody();
            s.collider = c;
            s.trigger = c->IsTrigger();
            s.layer = c->Layer();
            s.foreign = false;
            break;
        }
        default:
            break;
    }
    return s;
}

// The collider behind a Bullet object, with the child index of a body's
// compound shape (contacts and queries name children by index).
inline PhysicsCollider* ColliderBehind(const btCollisionObject* o, int childIndex) {
    switch (o->getUserIndex()) {
        case bullet::kBodyObject:
            return static_cast<PhysicsBody*>(o->getUserPointer())->SolidColliderAt(childIndex);
        case bullet::kColliderObject:
            return static_cast<PhysicsCollider*>(o->getUserPointer());
        default:
            return nullptr;
    }
}

inline bool IsDynamic(const PhysicsBody* b) {
    return b && !b->IsKinematic();
}

// The rules of who meets whom: a layer pair that collides, never a body with
// itself, and at least one body in the pair; solid pairs need a dynamic body.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const CollisionLayers& layers) : layers_(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const Side a = SideOf(o0);
        const Side b = SideOf(o1);
        if (a.foreign || b.foreign) {
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        }
        return Allowed(a, b);
    }

    bool Allowed(const Side& a, const Side& b) const {
        if (a.shapeless || b.shapeless) return false;
        if (a.body && a.body == b.body) return false;
        const int la = a.collider ? a.layer : (a.body ? LayerOfBody(a.body) : 0);
        const int lb = b.collider ? b.layer : (b.body ? LayerOfBody(b.body) : 0);
        if (!layers_.LayersCollide(la, lb)) return false;
        if (!a.body && !b.body) return false;
        if (a.trigger || b.trigger) return true;
        return IsDynamic(a.body) || IsDynamic(b.body);
    }

private:
    static int LayerOfBody(const PhysicsBody* b) {
        for (const PhysicsCollider* c : b->Colliders()) {
            if (c->Enabled() && !c->IsTrigger()) return c->Layer();
        }
        return 0;
    }
    const CollisionLayers& layers_;
};

// Bullet's world with our hooks around the position update.
class LanternDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    LanternDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c) {}

    std::function<void(float)> before;
    std::function<void()> after;

protected:
    void integrateTransforms(btScalar timeStep) override {
        if (before) before(timeStep);
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        if (after) after();
    }
};

}  // namespace physics_internal

struct PhysicsWorld::Impl {
    explicit Impl(const CollisionLayers& layers) : filter(layers) {}
    btDefaultCollisionConfiguration config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<physics_internal::LanternDynamicsWorld> world;
    physics_internal::PairFilter filter;
    // Joints by id, with the two bodies each one holds together.
    struct Joint {
        std::unique_ptr<btTypedConstraint> constraint;
        BodyId body;
        BodyId connected;
    };
    std::unordered_map<JointId, Joint> joints;
    // Bodies whose velocity was adjusted for the position update, with the velocity to restore.
    std::vector<std::pair<btRigidBody*, btVector3>> corrected;

    // Scratch of the contact collection, kept to spare allocations.
    struct Found {
        std::uint64_t key;
        bool trigger;
        int firstPoint;
        int pointCount;
        glm::vec3 impulse;
        PhysicsCollider* a;  // the lower id
        PhysicsCollider* b;
    };
    std::vector<Found> found;
    std::vector<Found> merged;
    std::vector<PhysicsContactPoint> raw;
};

}  // namespace engine
