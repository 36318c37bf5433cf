/*
 * Wraps a Bullet world so that the objects handed out are bodies and colliders, while the Bullet
 * objects behind them are added, removed and rebuilt as settings change. The id maps own bodies
 * and colliders, and Bullet holds only plain pointers to their objects, so each leaves the Bullet
 * world before it is freed, with inWorld_ recording which side it is on. Step drives everything in
 * a fixed order: re-filter after a layer change, place attached colliders, run Bullet, place them
 * again, collect contacts. The constructor hooks BeforeIntegrate and AfterIntegrate into the
 * Bullet world, which apply drag, the spin limit and a correction to free flight.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BulletSupport.h"
#include "engine/physics/PhysicsWorldInternal.h"

// The world itself: its Bullet setup, bodies and colliders coming and going,
// and the step. Contact news are in PhysicsContacts.cpp, queries in PhysicsQueries.cpp.

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;
using physics_internal::LanternDynamicsWorld;

namespace {

float Combine(float a, float b, int modeA, int modeB) {
    // The higher mode wins, and the 0 turns a negative index, such as Bullet's default of -1, into
    // Average. With 0.6 Average against 0.2 Minimum the mode is 2 and the result 0.2.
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
    // Reached only when an index lies above the known modes, which then counts as Average.
    return (a + b) * 0.5f;
}

// The combine modes travel in Bullet's spare user indices: index 2 carries the friction mode and
// index 3 the bounce mode, as RefreshCollider sets them.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return Combine(a->getFriction(), b->getFriction(), a->getUserIndex2(), b->getUserIndex2());
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return Combine(a->getRestitution(), b->getRestitution(), a->getUserIndex3(), b->getUserIndex3());
}

}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings) : settings_(settings) {
    // Pure functions of the two objects' own data, the same for every world.
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;

    // Impl comes first because the dispatcher and the world are given pointers into it.
    impl_ = std::make_unique<Impl>(layers_);
    impl_->dispatcher = std::make_unique<btCollisionDispatcher>(&impl_->config);
    impl_->world = std::make_unique<LanternDynamicsWorld>(impl_->dispatcher.get(), &impl_->broadphase, &impl_->solver,
                                                          &impl_->config);
    impl_->world->getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world->setGravity(ToBt(settings_.gravity));
    impl_->world->getSolverInfo().m_numIterations = std::max(settings_.solverIterations, 1);
    // The hooks capture this, so the PhysicsWorld must stay at one address for as long as the
    // Bullet world can call them.
    impl_->world->before = [this](float dt) { BeforeIntegrate(dt); };
    impl_->world->after = [this] { AfterIntegrate(); };
    layersVersion_ = layers_.Version();
}

PhysicsWorld::~PhysicsWorld() {
    // Joints hold their bodies: they go first.
    for (auto& [id, joint] : impl_->joints) impl_->world->removeConstraint(joint.constraint.get());
    impl_->joints.clear();
    // Colliders and bodies are taken out of Bullet before the clears below free them, otherwise it
    // would keep dangling pointers.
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

// The map owns the body on the heap, so the returned reference survives later growth of the map
// and list and ends with RemoveBody. Colliders draw from the same id counter, so a body and a
// collider do not share an id.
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
    RemoveJointsOf(id);
    PhysicsBody& b = *it->second;
    // Its colliders stay behind as static scenery where they stand.
    for (PhysicsCollider* c : std::vector<PhysicsCollider*>(b.colliders_)) {
        // The world pose is read while body_ is still set, then stored as the collider's own.
        // Dropping the old object makes RefreshCollider build a fresh one, flagged static because
        // body_ is now null.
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
    // Destroys the body, so b must not be used after this.
    bodies_.erase(it);
}

PhysicsBody* PhysicsWorld::Body(BodyId id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second.get();
}

// Returns null, with no id used up, when the named body is missing or a non-convex shape is meant
// for a body. An invalid layer falls back to 0.
PhysicsCollider* PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    PhysicsBody* body = nullptr;
    if (desc.body != 0) {
        body = Body(desc.body);
        if (!body) {
            Log::Error("Physics: a collider names a body that does not exist");
            return nullptr;
        }
        if (!desc.shape.IsConvex()) {
            Log::Error(std::string("Physics: a ") + EnumName(desc.shape.Type()) +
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
    // The body lists the collider before RefreshCollider runs, because that ends in the body's
    // RebuildShape.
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
        // Only a collider counted in solid_ affects the body's shape. The rebuild comes before the
        // erase below, while the collider's Bullet shape still exists.
        if (std::find(body->solid_.begin(), body->solid_.end(), &c) != body->solid_.end()) body->RebuildShape();
    }
    colliders_.erase(it);
}

PhysicsCollider* PhysicsWorld::Collider(ColliderId id) const {
    auto it = colliders_.find(id);
    return it == colliders_.end() ? nullptr : it->second.get();
}

// Takes the collider out, applies its current fields and puts it back if enabled. A collider that
// does not own an object loses any it had and counts only through its body's shape.
void PhysicsWorld::RefreshCollider(PhysicsCollider& c) {
    if (c.inWorld_) RemoveFromWorld(c);
    if (c.OwnsObject()) {
        if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object_;
        o.setCollisionShape(c.btShape_.get());
        o.setUserPointer(&c);
        // The tag tells what the user pointer points to; BeforeIntegrate checks it before casting.
        o.setUserIndex(bullet::kColliderObject);
        int flags =
            o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // On a body the object is kinematic, since it is moved along with the body; alone it is
        // static. The old role was cleared above because the object may be reused from an earlier
        // refresh.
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
    // The object is placed first, so that Bullet computes its first bounds from the right pose.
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
    // Group 1 with mask -1 rules nothing out, which leaves the choice of pairs to the overlap
    // filter set in the constructor.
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

// Bullet asks the filter when a pair forms and then keeps the pair, so objects are removed and
// added again to have new layer rules applied.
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
    // The offset is turned with the collider: at (5, 0, 0), rotated 90 degrees about z, an offset
    // of (0, 1, 0) puts the origin at (4, 0, 0).
    t.setOrigin(t * ToBt(c.ShapeOffset()));
    c.object_->setWorldTransform(t);
    c.object_->setInterpolationWorldTransform(t);
    // Before it is added, the object has no broadphase entry to update.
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
        // Bullet's setGravity writes the new vector into its bodies too, so those without gravity
        // are zeroed again.
        if (!b->useGravity_ || b->kinematic_) b->rigid_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

void PhysicsWorld::Step(float dt) {
    if (layers_.Version() != layersVersion_) {
        layersVersion_ = layers_.Version();
        for (PhysicsBody* b : bodyList_) Refilter(*b);
        for (auto& [id, c] : colliders_) {
            // Refilter has already covered colliders on bodies, so only static ones remain.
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
        // Cleared here, then set again by BeforeIntegrate for bodies that touch something.
        b->inContact_ = false;
        // Differing sizes mean that some attached collider is not part of the solid shape and may
        // have its own object to place.
        if (b->solid_.size() != b->colliders_.size()) SyncAttached(*b, false);
    }
    // Zero substeps make Bullet take one step of exactly dt, with no time carried over. When dt is
    // not positive nothing moves, yet contacts are still collected and the step is counted.
    if (dt > 0.0f) impl_->world->stepSimulation(dt, 0, dt);
    // The bodies have moved, so their attached objects follow before contacts are read.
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
        // Triggers do not push, so overlapping one does not count as contact and leaves the flight
        // correction on.
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
        bool touching = false;
        for (int p = 0; p < m->getNumContacts() && !touching; ++p) {
            // Distance is negative when the shapes overlap; a small gap up to contactOffset also
            // counts as touching.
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
        // Dividing by 1 + drag * dt slows but never reverses the motion, however large the drag.
        // With drag 2 and dt 0.02, 10 m/s becomes about 9.62.
        if (b->drag_ > 0.0f) v *= 1.0f / (1.0f + b->drag_ * dt);
        if (b->angularDrag_ > 0.0f) w *= 1.0f / (1.0f + b->angularDrag_ * dt);
        const float spin = w.length();
        // Scales the spin down to the limit and keeps its axis: 14 against a limit of 7 is halved.
        if (spin > b->maxAngularVelocity_ && spin > 0.0f) w *= b->maxAngularVelocity_ / spin;
        r.setLinearVelocity(v);
        r.setAngularVelocity(w);
        // Bullet moves by the velocity at the end of the step, which drops a free
        // flight by g*dt*dt/2 each step (10 cm over a 1 s arc at 50 steps a second).
        // Moving by the mean velocity of the step keeps arcs on their exact parabola.
        if (b->useGravity_ && !b->inContact_) {
            // The true end velocity is saved for AfterIntegrate. From rest with gravity -9.8 and
            // dt 0.02, v is -0.196, the body moves at -0.098 and falls 0.00196 m, exactly
            // g*dt*dt/2. The linear factor leaves frozen axes uncorrected.
            impl_->corrected.emplace_back(&r, v);
            r.setLinearVelocity(v - r.getGravity() * r.getLinearFactor() * (0.5f * dt));
        }
    }
}

void PhysicsWorld::AfterIntegrate() {
    // Puts back the end-of-step velocities, so the halved gravity affects only the distance moved
    // and does not build up in the speed.
    for (auto& [r, v] : impl_->corrected) r->setLinearVelocity(v);
    impl_->corrected.clear();
}

// Updates the boxes only when they are marked stale, so repeated calls with no change between them
// cost one update.
void PhysicsWorld::RefreshBounds() const {
    if (!boundsStale_) return;
    impl_->world->updateAabbs();
    boundsStale_ = false;
}

}  // namespace engine
