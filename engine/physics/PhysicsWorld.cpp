#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BulletSupport.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

const char* ForceModeName(ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            return "Force";
        case ForceMode::Impulse:
            return "Impulse";
        case ForceMode::VelocityChange:
            return "VelocityChange";
        case ForceMode::Acceleration:
            return "Acceleration";
    }
    return "Unknown";
}

const char* RigidbodyConstraintsName(RigidbodyConstraints constraints) {
    switch (constraints) {
        case RigidbodyConstraints::None:
            return "None";
        case RigidbodyConstraints::FreezePositionX:
            return "FreezePositionX";
        case RigidbodyConstraints::FreezePositionY:
            return "FreezePositionY";
        case RigidbodyConstraints::FreezePositionZ:
            return "FreezePositionZ";
        case RigidbodyConstraints::FreezeRotationX:
            return "FreezeRotationX";
        case RigidbodyConstraints::FreezeRotationY:
            return "FreezeRotationY";
        case RigidbodyConstraints::FreezeRotationZ:
            return "FreezeRotationZ";
        case RigidbodyConstraints::FreezePosition:
            return "FreezePosition";
        case RigidbodyConstraints::FreezeRotation:
            return "FreezeRotation";
        case RigidbodyConstraints::FreezeAll:
            return "FreezeAll";
    }
    return "Combined";
}

const char* QueryTriggerInteractionName(QueryTriggerInteraction value) {
    switch (value) {
        case QueryTriggerInteraction::UseGlobal:
            return "UseGlobal";
        case QueryTriggerInteraction::Ignore:
            return "Ignore";
        case QueryTriggerInteraction::Collide:
            return "Collide";
    }
    return "Unknown";
}

const char* CollisionDetectionModeName(CollisionDetectionMode mode) {
    switch (mode) {
        case CollisionDetectionMode::Discrete:
            return "Discrete";
        case CollisionDetectionMode::Continuous:
            return "Continuous";
        case CollisionDetectionMode::ContinuousDynamic:
            return "ContinuousDynamic";
        case CollisionDetectionMode::ContinuousSpeculative:
            return "ContinuousSpeculative";
    }
    return "Unknown";
}

const char* PhysicMaterialCombineName(PhysicMaterialCombine value) {
    switch (value) {
        case PhysicMaterialCombine::Average:
            return "Average";
        case PhysicMaterialCombine::Multiply:
            return "Multiply";
        case PhysicMaterialCombine::Minimum:
            return "Minimum";
        case PhysicMaterialCombine::Maximum:
            return "Maximum";
    }
    return "Unknown";
}

const char* ContactPhaseName(ContactPhase phase) {
    switch (phase) {
        case ContactPhase::Enter:
            return "Enter";
        case ContactPhase::Stay:
            return "Stay";
        case ContactPhase::Exit:
            return "Exit";
    }
    return "Unknown";
}

namespace {

// What one side of a pair is, from the engine's point of view.
struct Side {
    PhysicsBody* body = nullptr;
    PhysicsCollider* collider = nullptr;  // none for a body's own object
    bool trigger = false;
    bool shapeless = false;
    int layer = 0;
    bool foreign = true;
};

Side SideOf(const btCollisionObject* o) {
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

float Combine(float a, float b, int modeA, int modeB) {
    const int mode = std::max({modeA, modeB, 0});
    switch (static_cast<PhysicMaterialCombine>(mode)) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return Combine(a->getFriction(), b->getFriction(), a->getUserIndex2(), b->getUserIndex2());
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return Combine(a->getRestitution(), b->getRestitution(), a->getUserIndex3(), b->getUserIndex3());
}

bool IsDynamic(const PhysicsBody* b) {
    return b && !b->IsKinematic();
}

}  // namespace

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

struct PhysicsWorld::Impl {
    explicit Impl(const CollisionLayers& layers) : filter(layers) {}
    btDefaultCollisionConfiguration config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<LanternDynamicsWorld> world;
    PairFilter filter;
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

PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings) : settings_(settings) {
    // Pure functions of the two objects' own data, the same for every world.
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;

    impl_ = std::make_unique<Impl>(layers_);
    impl_->dispatcher = std::make_unique<btCollisionDispatcher>(&impl_->config);
    impl_->world = std::make_unique<LanternDynamicsWorld>(impl_->dispatcher.get(), &impl_->broadphase, &impl_->solver,
                                                          &impl_->config);
    impl_->world->getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world->setGravity(ToBt(settings_.gravity));
    impl_->world->getSolverInfo().m_numIterations = std::max(settings_.solverIterations, 1);
    impl_->world->before = [this](float dt) { BeforeIntegrate(dt); };
    impl_->world->after = [this] { AfterIntegrate(); };
    layersVersion_ = layers_.Version();
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, c] : colliders_) {
        if (c->inWorld_) RemoveFromWorld(*c);
    }
    for (PhysicsBody* b : bodyList_) {
        if (b->inWorld_) RemoveFromWorld(*b);
    }
    colliders_.clear();
    bodyList_.clear();
    bodies_.clear();
}

PhysicsBody& PhysicsWorld::AddBody(const BodyDesc& desc) {
    const BodyId id = nextId_++;
    auto body = std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, id, desc));
    PhysicsBody& ref = *body;
    bodies_.emplace(id, std::move(body));
    bodyList_.push_back(&ref);
    AddToWorld(ref);
    return ref;
}

void PhysicsWorld::RemoveBody(BodyId id) {
    auto it = bodies_.find(id);
    if (it == bodies_.end()) return;
    PhysicsBody& b = *it->second;
    // Its colliders stay behind as static scenery where they stand.
    for (PhysicsCollider* c : std::vector<PhysicsCollider*>(b.colliders_)) {
        const glm::vec3 p = c->WorldPosition();
        const glm::quat q = c->WorldRotation();
        if (c->inWorld_) RemoveFromWorld(*c);
        c->body_ = nullptr;
        c->position_ = p;
        c->rotation_ = q;
        c->object_.reset();
        RefreshCollider(*c);
    }
    b.colliders_.clear();
    b.solid_.clear();
    if (b.inWorld_) RemoveFromWorld(b);
    bodyList_.erase(std::find(bodyList_.begin(), bodyList_.end(), &b));
    bodies_.erase(it);
}

PhysicsBody* PhysicsWorld::Body(BodyId id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second.get();
}

PhysicsCollider* PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    PhysicsBody* body = nullptr;
    if (desc.body != 0) {
        body = Body(desc.body);
        if (!body) {
            Log::Error("Physics: a collider names a body that does not exist");
            return nullptr;
        }
        if (!desc.shape.IsConvex()) {
            Log::Error(std::string("Physics: a ") + ShapeTypeName(desc.shape.Type()) +
                       " collider can only be static, not on a moving body");
            return nullptr;
        }
    }
    const ColliderId id = nextId_++;
    auto collider = std::unique_ptr<PhysicsCollider>(new PhysicsCollider(*this, id));
    PhysicsCollider& c = *collider;
    c.shape_ = desc.shape;
    c.enabled_ = desc.enabled;
    c.trigger_ = desc.isTrigger;
    c.layer_ = CollisionLayers::IsValid(desc.layer) ? desc.layer : 0;
    c.material_ = desc.material;
    c.position_ = desc.position;
    c.rotation_ = glm::normalize(desc.rotation);
    c.userData_ = desc.userData;
    c.body_ = body;
    c.BuildBulletShape();
    colliders_.emplace(id, std::move(collider));
    if (body) body->colliders_.push_back(&c);
    RefreshCollider(c);
    return &c;
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    auto it = colliders_.find(id);
    if (it == colliders_.end()) return;
    PhysicsCollider& c = *it->second;
    DropPairs(id);
    if (c.inWorld_) RemoveFromWorld(c);
    PhysicsBody* body = c.body_;
    if (body) {
        body->colliders_.erase(std::find(body->colliders_.begin(), body->colliders_.end(), &c));
        if (std::find(body->solid_.begin(), body->solid_.end(), &c) != body->solid_.end()) body->RebuildShape();
    }
    colliders_.erase(it);
}

PhysicsCollider* PhysicsWorld::Collider(ColliderId id) const {
    auto it = colliders_.find(id);
    return it == colliders_.end() ? nullptr : it->second.get();
}

void PhysicsWorld::RefreshCollider(PhysicsCollider& c) {
    if (c.inWorld_) RemoveFromWorld(c);
    if (c.OwnsObject()) {
        if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object_;
        o.setCollisionShape(c.btShape_.get());
        o.setUserPointer(&c);
        o.setUserIndex(bullet::kColliderObject);
        int flags =
            o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setFriction(c.material_.dynamicFriction);
        o.setRestitution(c.material_.bounciness);
        o.setUserIndex2(int(c.material_.frictionCombine));
        o.setUserIndex3(int(c.material_.bounceCombine));
        if (c.enabled_) AddToWorld(c);
    } else {
        c.object_.reset();
    }
    if (c.body_) c.body_->RebuildShape();
}

void PhysicsWorld::AddToWorld(PhysicsCollider& c) {
    if (c.inWorld_ || !c.object_ || !c.enabled_) return;
    PlaceOwnObject(c);
    impl_->world->addCollisionObject(c.object_.get(), 1, -1);
    if (c.body_) c.object_->forceActivationState(DISABLE_DEACTIVATION);
    c.inWorld_ = true;
}

void PhysicsWorld::RemoveFromWorld(PhysicsCollider& c) {
    if (!c.inWorld_) return;
    impl_->world->removeCollisionObject(c.object_.get());
    c.inWorld_ = false;
}

void PhysicsWorld::AddToWorld(PhysicsBody& b) {
    if (b.inWorld_) return;
    impl_->world->addRigidBody(b.rigid_.get(), 1, -1);
    // Adding resets these; a kinematic body must never fall asleep.
    if (b.kinematic_) b.rigid_->forceActivationState(DISABLE_DEACTIVATION);
    if (!b.useGravity_ || b.kinematic_) b.rigid_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    b.inWorld_ = true;
}

void PhysicsWorld::RemoveFromWorld(PhysicsBody& b) {
    if (!b.inWorld_) return;
    impl_->world->removeRigidBody(b.rigid_.get());
    b.inWorld_ = false;
}

void PhysicsWorld::Refilter(PhysicsBody& b) {
    if (b.inWorld_) {
        RemoveFromWorld(b);
        AddToWorld(b);
    }
    for (PhysicsCollider* c : b.colliders_) {
        if (c->inWorld_) {
            RemoveFromWorld(*c);
            AddToWorld(*c);
        }
    }
}

void PhysicsWorld::PlaceOwnObject(PhysicsCollider& c) {
    if (!c.object_) return;
    btTransform t = ToBt(c.WorldPosition(), c.WorldRotation());
    t.setOrigin(t * ToBt(c.ShapeOffset()));
    c.object_->setWorldTransform(t);
    c.object_->setInterpolationWorldTransform(t);
    if (c.inWorld_) impl_->world->updateSingleAabb(c.object_.get());
}

void PhysicsWorld::SyncAttached(PhysicsBody& b, bool updateBodyBounds) {
    for (PhysicsCollider* c : b.colliders_) {
        if (c->inWorld_ && c->object_) PlaceOwnObject(*c);
    }
    if (updateBodyBounds && b.inWorld_) impl_->world->updateSingleAabb(b.rigid_.get());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    settings_.gravity = gravity;
    impl_->world->setGravity(ToBt(gravity));
    for (PhysicsBody* b : bodyList_) {
        if (!b->useGravity_ || b->kinematic_) b->rigid_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

void PhysicsWorld::DropPairs(ColliderId id) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [id](const TrackedPair& p) {
                                    return std::uint32_t(p.key >> 32) == id || std::uint32_t(p.key) == id;
                                }),
                 pairs_.end());
}

void PhysicsWorld::Step(float dt) {
    if (layers_.Version() != layersVersion_) {
        layersVersion_ = layers_.Version();
        for (PhysicsBody* b : bodyList_) Refilter(*b);
        for (auto& [id, c] : colliders_) {
            if (!c->body_ && c->inWorld_) {
                RemoveFromWorld(*c);
                AddToWorld(*c);
            }
        }
    }
    // Bullet refreshes every box at the start of its step, and CollectContacts
    // refreshes the moved ones after it, so only attached triggers need placing here.
    for (PhysicsBody* b : bodyList_) {
        b->velocityBeforeStep_ = b->LinearVelocity();
        b->inContact_ = false;
        if (b->solid_.size() != b->colliders_.size()) SyncAttached(*b, false);
    }
    if (dt > 0.0f) impl_->world->stepSimulation(dt, 0, dt);
    for (PhysicsBody* b : bodyList_) {
        if (b->solid_.size() != b->colliders_.size()) SyncAttached(*b, false);
    }
    CollectContacts();
    ++stepCount_;
}

void PhysicsWorld::BeforeIntegrate(float dt) {
    // Which bodies touch something solid this step: they take Bullet's plain update.
    btDispatcher* dispatcher = impl_->world->getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
        bool touching = false;
        for (int p = 0; p < m->getNumContacts() && !touching; ++p) {
            touching = m->getContactPoint(p).getDistance() <= settings_.contactOffset;
        }
        if (!touching) continue;
        if (o0->getUserIndex() == bullet::kBodyObject)
            static_cast<PhysicsBody*>(o0->getUserPointer())->inContact_ = true;
        if (o1->getUserIndex() == bullet::kBodyObject)
            static_cast<PhysicsBody*>(o1->getUserPointer())->inContact_ = true;
    }

    impl_->corrected.clear();
    for (PhysicsBody* b : bodyList_) {
        if (b->kinematic_ || !b->inWorld_) continue;
        btRigidBody& r = *b->rigid_;
        if (!r.isActive()) continue;
        btVector3 v = r.getLinearVelocity();
        btVector3 w = r.getAngularVelocity();
        if (b->drag_ > 0.0f) v *= 1.0f / (1.0f + b->drag_ * dt);
        if (b->angularDrag_ > 0.0f) w *= 1.0f / (1.0f + b->angularDrag_ * dt);
        const float spin = w.length();
        if (spin > b->maxAngularVelocity_ && spin > 0.0f) w *= b->maxAngularVelocity_ / spin;
        r.setLinearVelocity(v);
        r.setAngularVelocity(w);
        // Bullet moves by the velocity at the end of the step, which drops a free
        // flight by g*dt*dt/2 each step (10 cm over a 1 s arc at 50 steps a second).
        // Moving by the mean velocity of the step keeps arcs on their exact parabola.
        if (b->useGravity_ && !b->inContact_) {
            impl_->corrected.emplace_back(&r, v);
            r.setLinearVelocity(v - r.getGravity() * r.getLinearFactor() * (0.5f * dt));
        }
    }
}

void PhysicsWorld::AfterIntegrate() {
    for (auto& [r, v] : impl_->corrected) r->setLinearVelocity(v);
    impl_->corrected.clear();
}

void PhysicsWorld::CollectContacts() {
    // Bodies moved: their boxes are refreshed before the next query (or by the next step).
    boundsStale_ = true;

    using Found = Impl::Found;
    std::vector<Found>& current = impl_->found;
    std::vector<Found>& merged = impl_->merged;
    std::vector<PhysicsContactPoint>& raw = impl_->raw;
    current.clear();
    merged.clear();
    raw.clear();

    auto colliderFor = [](const btCollisionObject* o, int index) -> PhysicsCollider* {
        switch (o->getUserIndex()) {
            case bullet::kBodyObject:
                return static_cast<PhysicsBody*>(o->getUserPointer())->SolidColliderAt(index);
            case bullet::kColliderObject:
                return static_cast<PhysicsCollider*>(o->getUserPointer());
            default:
                return nullptr;
        }
    };

    btDispatcher* dispatcher = impl_->world->getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        PhysicsCollider* c0 = colliderFor(m->getBody0(), first.m_index0);
        PhysicsCollider* c1 = colliderFor(m->getBody1(), first.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const bool trigger = c0->IsTrigger() || c1->IsTrigger();
        const float threshold = trigger ? 0.0f : settings_.contactOffset;
        const bool swap = c0->Id() > c1->Id();
        Found entry{swap ? (std::uint64_t(c1->Id()) << 32 | c0->Id()) : (std::uint64_t(c0->Id()) << 32 | c1->Id()),
                    trigger,
                    int(raw.size()),
                    0,
                    glm::vec3(0.0f),
                    swap ? c1 : c0,
                    swap ? c0 : c1};
        bool touching = false;
        for (int p = 0; p < n; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > threshold) continue;
            touching = true;
            if (trigger) break;
            // Bullet's normal points from body 1 toward body 0.
            const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            raw.push_back(
                {ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), normal, pt.getDistance()});
            entry.impulse += normal * pt.getAppliedImpulse();
            ++entry.pointCount;
        }
        if (touching) current.push_back(entry);
    }
    std::sort(current.begin(), current.end(), [](const Found& x, const Found& y) { return x.key < y.key; });

    // Merge pairs met through several manifolds and lay their points out in pair order.
    points_.clear();
    scratchPairs_.clear();
    for (const Found& e : current) {
        if (merged.empty() || merged.back().key != e.key) {
            merged.push_back({e.key, e.trigger, int(points_.size()), 0, glm::vec3(0.0f), e.a, e.b});
        }
        Found& m = merged.back();
        m.trigger = m.trigger || e.trigger;
        m.impulse += e.impulse;
        for (int p = 0; p < e.pointCount; ++p) points_.push_back(raw[e.firstPoint + p]);
        m.pointCount += e.pointCount;
    }

    events_.clear();
    auto velocityOf = [](const PhysicsCollider* c) {
        return c->body_ ? c->body_->velocityBeforeStep_ : glm::vec3(0.0f);
    };
    auto emit = [&](ContactPhase phase, std::uint64_t key, bool trigger, PhysicsCollider* a, PhysicsCollider* b,
                    const Found* m) {
        PhysicsContactEvent e;
        e.phase = phase;
        e.trigger = trigger;
        e.a = ColliderId(key >> 32);
        e.b = ColliderId(key & 0xFFFFFFFFu);
        if (m && !trigger) {
            e.firstPoint = m->firstPoint;
            e.pointCount = m->pointCount;
            e.impulse = m->impulse;
        }
        e.relativeVelocity = velocityOf(a) - velocityOf(b);
        e.userDataA = a->userData_;
        e.userDataB = b->userData_;
        events_.push_back(e);
    };
    auto exit = [&](const TrackedPair& p) { emit(ContactPhase::Exit, p.key, p.trigger, p.a, p.b, nullptr); };
    auto enter = [&](const Found& f) { emit(ContactPhase::Enter, f.key, f.trigger, f.a, f.b, &f); };
    auto keep = [&](const Found& f) { scratchPairs_.push_back({f.key, f.trigger, f.a, f.b}); };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < pairs_.size() || j < merged.size()) {
        if (j == merged.size() || (i < pairs_.size() && pairs_[i].key < merged[j].key)) {
            exit(pairs_[i]);
            ++i;
        } else if (i == pairs_.size() || merged[j].key < pairs_[i].key) {
            enter(merged[j]);
            keep(merged[j]);
            ++j;
        } else {
            if (pairs_[i].trigger == merged[j].trigger) {
                emit(ContactPhase::Stay, merged[j].key, merged[j].trigger, merged[j].a, merged[j].b, &merged[j]);
            } else {
                exit(pairs_[i]);
                enter(merged[j]);
            }
            keep(merged[j]);
            ++i;
            ++j;
        }
    }
    pairs_.swap(scratchPairs_);
}

void PhysicsWorld::RefreshBounds() const {
    if (!boundsStale_) return;
    impl_->world->updateAabbs();
    boundsStale_ = false;
}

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
        return (mask >> s.layer & 1u) != 0;
    }
    // A body's own object: its children are checked one by one.
    return true;
}

PhysicsCollider* ChildCollider(const btCollisionObject* o, int childIndex) {
    switch (o->getUserIndex()) {
        case bullet::kBodyObject:
            return static_cast<PhysicsBody*>(o->getUserPointer())->SolidColliderAt(childIndex);
        case bullet::kColliderObject:
            return static_cast<PhysicsCollider*>(o->getUserPointer());
        default:
            return nullptr;
    }
}

bool Contains(const PhysicsCollider& c, const glm::vec3& worldPoint) {
    if (!c.Shape().IsConvex()) return false;
    const glm::vec3 local = glm::inverse(c.WorldRotation()) * (worldPoint - c.WorldPosition());
    return c.Shape().ContainsLocalPoint(local);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerBits mask, bool triggers, bool all)
        : from_(from), to_(to), mask_(mask), triggers_(triggers), all_(all) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryMaySee(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        PhysicsCollider* c = ChildCollider(r.m_collisionObject, child);
        if (!c || (mask_ >> c->Layer() & 1u) == 0) return m_closestHitFraction;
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
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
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
        PhysicsCollider* c = ChildCollider(r.m_hitCollisionObject, child);
        if (!c || (mask_ >> c->Layer() & 1u) == 0) return m_closestHitFraction;
        if (r.m_hitFraction <= 0.0f ||
            std::find(startOverlaps_.begin(), startOverlaps_.end(), c->Id()) != startOverlaps_.end()) {
            return m_closestHitFraction;
        }
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.collider = c->Id();
        hit.point = ToGlm(r.m_hitPointLocal);
        hit.normal = glm::normalize(ToGlm(normal));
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
        if (cp.getDistance() > 0.0f) return 0.0f;
        const bool firstIsProbe = w0->getCollisionObject() == probe_;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        PhysicsCollider* c = ChildCollider(other, firstIsProbe ? index1 : index0);
        if (!c || (mask_ >> c->Layer() & 1u) == 0) return 0.0f;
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
    if (len <= 0.0f || !(maxDistance > 0.0f)) return std::nullopt;
    const float reach = std::min(maxDistance, kLongestQuery);
    const btVector3 from = ToBt(origin);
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
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&probe, mask, QueryHitsTriggers(triggers));
    impl_->world->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end());
    return cb.found;
}

}  // namespace engine
