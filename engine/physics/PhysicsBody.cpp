/*
 * Wraps one btRigidBody and keeps it in step with settings stored in the body. RebuildShape
 * collects the enabled, non-trigger colliders into one Bullet shape, then calls ApplyMassAndFlags,
 * which derives mass, inertia, flags, gravity, activation and sweep settings and ends with the
 * material and the axis factors. Setters for mass, gravity, kinematic state and collision
 * detection store their value and go through that same method, so the stored fields remain the
 * source and Bullet's copy can be rebuilt from them. Velocity and force calls go straight to
 * Bullet and do nothing on a kinematic body.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/BulletSupport.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Bullet takes a mass of 0 to mean an immovable body, so a dynamic body's mass is held above it:
// SetMass(0) stores 1e-7.
constexpr float kMinMass = 1e-7f;

// Both q and -q describe the same rotation, hence the absolute value of w. The position may be off
// by less than 1e-6, as the limit of 1e-12 is on the squared length.
bool IsIdentity(const glm::vec3& p, const glm::quat& q) {
    return glm::dot(p, p) < 1e-12f && std::abs(std::abs(q.w) - 1.0f) < 1e-6f;
}

}  // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& world, BodyId id, const BodyDesc& desc)
    : world_(&world),
      id_(id),
      mass_(std::max(desc.mass, kMinMass)),
      drag_(std::max(desc.drag, 0.0f)),
      angularDrag_(std::max(desc.angularDrag, 0.0f)),
      useGravity_(desc.useGravity),
      kinematic_(desc.isKinematic),
      constraints_(desc.constraints),
      maxAngularVelocity_(std::max(desc.maxAngularVelocity, 0.0f)),
      detection_(desc.collisionDetection),
      userData_(desc.userData) {
    // Bullet needs a shape from the start and there are no colliders yet, so an empty one stands
    // in until RebuildShape.
    ownShape_ = std::make_unique<btEmptyShape>();
    // This inertia only fills the constructor's argument; ApplyMassAndFlags below sets the one
    // that counts.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, ownShape_.get(), btVector3(0.1f, 0.1f, 0.1f) * mass_);
    info.m_startWorldTransform = ToBt(desc.position, glm::normalize(desc.rotation));
    info.m_linearDamping = 0.0f;  // drag is ours, applied the same way whatever the step
    info.m_angularDamping = 0.0f;
    rigid_ = std::make_unique<btRigidBody>(info);
    // The pointer and the index together let code that is handed a bare Bullet object recognise it
    // as a body and get back here.
    rigid_->setUserPointer(this);
    rigid_->setUserIndex(bullet::kBodyObject);
    ApplyMassAndFlags();
}

// Defined here because the header only forward declares the Bullet types its unique_ptr members
// must delete. Members go in reverse order, so rigid_ is destroyed before the shape it may point
// to.
PhysicsBody::~PhysicsBody() = default;

// Returns null only when the body has no solid collider. The index is used only with a compound
// shape, whose children were added in the order of solid_; a collider's own shape may report
// indices that do not count colliders.
PhysicsCollider* PhysicsBody::SolidColliderAt(int childIndex) const {
    if (solid_.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < int(solid_.size()) && ownShape_ && ownShape_->isCompound())
        return solid_[childIndex];
    return solid_.front();
}

// Bullet sees the body as one object, so the first solid collider's layer stands for all of them;
// 0 without any.
int PhysicsBody::SolidLayer() const {
    return solid_.empty() ? 0 : solid_.front()->Layer();
}

void PhysicsBody::RebuildShape() {
    const bool wasIn = inWorld_;
    // Bullet caches bounds and contact pairs for the shape it knows, so the body leaves the world
    // before the swap and returns afterwards, only if it was in.
    if (wasIn) world_->RemoveFromWorld(*this);

    solid_.clear();
    for (PhysicsCollider* c : colliders_) {
        if (c->Enabled() && !c->IsTrigger() && c->btShape_) solid_.push_back(c);
    }
    // rigid_ still points to the old shape, so it is kept alive until setCollisionShape has
    // replaced it. The move leaves ownShape_ null, which is how it stays when a collider's shape
    // is borrowed.
    std::unique_ptr<btCollisionShape> previous = std::move(ownShape_);
    btCollisionShape* shape = nullptr;
    if (solid_.empty()) {
        ownShape_ = std::make_unique<btEmptyShape>();
        shape = ownShape_.get();
    } else if (solid_.size() == 1 && IsIdentity(solid_[0]->LocalPosition(), solid_[0]->LocalRotation()) &&
               glm::dot(solid_[0]->ShapeOffset(), solid_[0]->ShapeOffset()) < 1e-12f) {
        // A lone collider at the body's origin needs no compound. The shape still belongs to the
        // collider, so the body must be rebuilt before that shape is freed.
        shape = solid_[0]->btShape_.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, int(solid_.size()));
        for (PhysicsCollider* c : solid_) {
            btTransform local = ToBt(c->LocalPosition(), c->LocalRotation());
            // The offset is turned by the collider's rotation before it is added: position
            // (1,0,0), a 90 degree turn about Y and offset (2,0,0) give the origin (1,0,-2).
            local.setOrigin(local * ToBt(c->ShapeOffset()));
            compound->addChildShape(local, c->btShape_.get());
        }
        ownShape_ = std::move(compound);
        shape = ownShape_.get();
    }
    rigid_->setCollisionShape(shape);
    previous.reset();
    // Inertia and the sweep sizes depend on the shape, so they are derived again.
    ApplyMassAndFlags();
    if (wasIn) world_->AddToWorld(*this);
}

// A Bullet body has one friction and one restitution, so the first solid collider's material
// speaks for the whole body. The user indices carry the combine modes. Without solid colliders the
// former values stay.
void PhysicsBody::ApplyMaterial() {
    if (solid_.empty()) return;
    const PhysicsMaterialData& m = solid_.front()->Material();
    rigid_->setFriction(m.dynamicFriction);
    rigid_->setRestitution(m.bounciness);
    rigid_->setUserIndex2(int(m.frictionCombine));
    rigid_->setUserIndex3(int(m.bounceCombine));
}

// Safe to repeat, as it starts from the stored fields, but it has side effects: a dynamic body is
// woken and a kinematic one loses its velocity.
void PhysicsBody::ApplyMassAndFlags() {
    int flags = rigid_->getCollisionFlags();
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (solid_.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (kinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    } else {
        // Without a solid shape there is nothing to compute an inertia from, so each axis gets a
        // tenth of the mass: 5 kg gives 0.5.
        btVector3 inertia(0.1f, 0.1f, 0.1f);
        inertia *= mass_;
        if (!solid_.empty()) rigid_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        rigid_->setMassProps(mass_, inertia);
    }
    // setMassProps marks a massless body static; ours are never static.
    rigid_->setCollisionFlags(flags);
    // The world-space tensor is derived from the local inertia just set and the current rotation.
    rigid_->updateInertiaTensor();
    int bodyFlags = rigid_->getFlags();
    // The flag stops Bullet from handing the body the world's gravity again when it is added to
    // the world. setGravity comes after setMassProps because Bullet turns the acceleration into a
    // force with the current mass.
    if (useGravity_ && !kinematic_) {
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
        rigid_->setFlags(bodyFlags);
        rigid_->setGravity(ToBt(world_->Gravity()));
    } else {
        rigid_->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        rigid_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    if (kinematic_) {
        rigid_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        // Bullet derives a kinematic body's velocity only while it is not asleep, so it is never
        // allowed to fall asleep.
        rigid_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because the plain setter refuses to leave DISABLE_DEACTIVATION, the state a
        // formerly kinematic body is in.
        rigid_->forceActivationState(ACTIVE_TAG);
        rigid_->activate(true);
    }
    // Every mode but Discrete gets the same sweep, sized by the thinnest side of the bounds. At 1
    // x 0.2 x 2 it starts once a step moves the body more than 0.1 and uses a sphere of radius
    // 0.08. A threshold of 0 turns it off.
    if (detection_ != CollisionDetectionMode::Discrete && !solid_.empty()) {
        btVector3 lo, hi;
        rigid_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        const float smallest = std::min({size.x(), size.y(), size.z()});
        rigid_->setCcdMotionThreshold(smallest * 0.5f);
        rigid_->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        rigid_->setCcdMotionThreshold(0.0f);
    }
    ApplyMaterial();
    ApplyFactors();
}

// A factor of 0 cancels forces and impulses along a world axis: FreezePositionY alone gives
// (1,0,1).
void PhysicsBody::ApplyFactors() {
    auto axis = [this](RigidbodyConstraints flag) { return HasAny(constraints_, flag) ? 0.0f : 1.0f; };
    rigid_->setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                      axis(RigidbodyConstraints::FreezePositionY),
                                      axis(RigidbodyConstraints::FreezePositionZ)));
    rigid_->setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                       axis(RigidbodyConstraints::FreezeRotationY),
                                       axis(RigidbodyConstraints::FreezeRotationZ)));
}

glm::vec3 PhysicsBody::Position() const {
    return ToGlm(rigid_->getWorldTransform().getOrigin());
}

glm::quat PhysicsBody::Rotation() const {
    return ToGlm(rigid_->getWorldTransform().getRotation());
}

void PhysicsBody::SetPose(const glm::vec3& position, const glm::quat& rotation) {
    const btTransform t = ToBt(position, glm::normalize(rotation));
    rigid_->setWorldTransform(t);
    // Both transforms are set, since Bullet derives a kinematic body's velocity from the
    // difference between them.
    rigid_->setInterpolationWorldTransform(t);
    if (!kinematic_) rigid_->activate(true);
    world_->SyncAttached(*this);
}

// Only the position changes, so it combines with MoveRotation in either order. A kinematic body
// moved 0.1 m before a step of 0.02 s gets 5 m/s.
void PhysicsBody::MovePosition(const glm::vec3& position) {
    btTransform t = rigid_->getWorldTransform();
    t.setOrigin(ToBt(position));
    rigid_->setWorldTransform(t);
    // A kinematic body keeps its last pose as the start of the sweep, so the
    // next step derives its velocity from the move.
    if (!kinematic_) {
        rigid_->setInterpolationWorldTransform(t);
        rigid_->activate(true);
    }
    world_->SyncAttached(*this);
}

void PhysicsBody::MoveRotation(const glm::quat& rotation) {
    btTransform t = rigid_->getWorldTransform();
    t.setRotation(ToBt(glm::normalize(rotation)));
    rigid_->setWorldTransform(t);
    if (!kinematic_) {
        rigid_->setInterpolationWorldTransform(t);
        rigid_->activate(true);
    }
    world_->SyncAttached(*this);
}

glm::vec3 PhysicsBody::LinearVelocity() const {
    return ToGlm(rigid_->getLinearVelocity());
}

void PhysicsBody::SetLinearVelocity(const glm::vec3& velocity) {
    if (kinematic_) return;
    // Bullet does not apply the factor to a velocity set directly, so frozen axes are zeroed here.
    rigid_->setLinearVelocity(ToBt(velocity) * rigid_->getLinearFactor());
    rigid_->activate(true);
}

glm::vec3 PhysicsBody::AngularVelocity() const {
    return ToGlm(rigid_->getAngularVelocity());
}

void PhysicsBody::SetAngularVelocity(const glm::vec3& velocity) {
    if (kinematic_) return;
    btVector3 w = ToBt(velocity) * rigid_->getAngularFactor();
    const float speed = w.length();
    // Scaling the whole vector keeps the spin's axis: (6,0,8) has length 10, so a limit of 7 makes
    // it (4.2,0,5.6). Frozen axes are already gone and do not count towards the limit.
    if (speed > maxAngularVelocity_ && speed > 0.0f) w *= maxAngularVelocity_ / speed;
    rigid_->setAngularVelocity(w);
    rigid_->activate(true);
}

// Adds spin x arm to the linear velocity: a spin of (0,2,0) at arm (1,0,0) contributes (0,0,-2).
glm::vec3 PhysicsBody::PointVelocity(const glm::vec3& worldPoint) const {
    const btVector3 rel = ToBt(worldPoint) - rigid_->getWorldTransform().getOrigin();
    return ToGlm(rigid_->getVelocityInLocalPoint(rel));
}

// Forces add up until the next step, while impulses change the velocity at once. The two mass-free
// modes multiply by the mass to cancel Bullet's division: 2 kg with an acceleration of 3 applies a
// force of 6.
void PhysicsBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic_) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rigid_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rigid_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rigid_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rigid_->applyCentralImpulse(f * mass_);
            break;
    }
    rigid_->activate(true);
}

void PhysicsBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    const btVector3 t = ToBt(torque);
    // The world inertia tensor, for the modes that ignore it.
    auto inertiaTimes = [this](const btVector3& v) {
        const btMatrix3x3& r = rigid_->getWorldTransform().getBasis();
        const btVector3 inv = rigid_->getInvInertiaDiagLocal();
        // A vector on the left multiplies by the transpose, which for a rotation is its inverse.
        const btVector3 local = v * r;  // into the body's axes
        // Dividing by the inverse inertia multiplies by the inertia: 3 with an inverse of 0.5
        // becomes 6. A zero inverse marks an axis that torque cannot turn, so it yields 0.
        const btVector3 scaled(inv.x() > 0.0f ? local.x() / inv.x() : 0.0f, inv.y() > 0.0f ? local.y() / inv.y() : 0.0f,
                               inv.z() > 0.0f ? local.z() / inv.z() : 0.0f);
        return r * scaled;
    };
    switch (mode) {
        case ForceMode::Force:
            rigid_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            rigid_->applyTorque(inertiaTimes(t));
            break;
        case ForceMode::Impulse:
            rigid_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Added to the spin directly, so inertia plays no part; the angular factor has to be
            // applied by hand here.
            rigid_->setAngularVelocity(rigid_->getAngularVelocity() + t * rigid_->getAngularFactor());
            break;
    }
    rigid_->activate(true);
}

void PhysicsBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (kinematic_) return;
    AddForce(force, mode);
    // The origin is the centre of mass, so the arm starts there. An arm of (1,0,0) and a force of
    // (0,10,0) give a torque of (0,0,10).
    const glm::vec3 arm = worldPoint - Position();
    const glm::vec3 torque = glm::cross(arm, force);
    switch (mode) {
        case ForceMode::Force:
            rigid_->applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            rigid_->applyTorqueImpulse(ToBt(torque));
            break;
        // Mass-free modes scale the turn by the mass as well, as if the force
        // had been the matching force or impulse.
        case ForceMode::Acceleration:
            rigid_->applyTorque(ToBt(torque * mass_));
            break;
        case ForceMode::VelocityChange:
            rigid_->applyTorqueImpulse(ToBt(torque * mass_));
            break;
    }
}

void PhysicsBody::SetMass(float kilograms) {
    mass_ = std::max(kilograms, kMinMass);
    ApplyMassAndFlags();
}

void PhysicsBody::SetUseGravity(bool use) {
    // ApplyMassAndFlags would wake a sleeping body, so an unchanged value returns early.
    if (use == useGravity_) return;
    useGravity_ = use;
    ApplyMassAndFlags();
}

void PhysicsBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Pose stays; the solver's view of the body changes, so its pairs are filtered again.
    rigid_->setInterpolationWorldTransform(rigid_->getWorldTransform());
    // mass_ is kept while Bullet is given 0 for a kinematic body, so switching back restores the
    // real mass.
    ApplyMassAndFlags();
    world_->Refilter(*this);
}

void PhysicsBody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplyFactors();
    // The factors hold back only later forces and impulses; motion already under way on a newly
    // frozen axis is removed here.
    rigid_->setLinearVelocity(rigid_->getLinearVelocity() * rigid_->getLinearFactor());
    rigid_->setAngularVelocity(rigid_->getAngularVelocity() * rigid_->getAngularFactor());
}

void PhysicsBody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
}

void PhysicsBody::SetCollisionDetection(CollisionDetectionMode mode) {
    detection_ = mode;
    ApplyMassAndFlags();
}

// A kinematic body is never reported as asleep, because its state is DISABLE_DEACTIVATION.
bool PhysicsBody::IsSleeping() const {
    return rigid_->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::WakeUp() {
    if (!kinematic_) rigid_->activate(true);
}

void PhysicsBody::Sleep() {
    if (kinematic_) return;
    // Cleared so that the body does not resume its old motion when something wakes it.
    rigid_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigid_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigid_->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
