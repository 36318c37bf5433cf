#include <vector>

#include "engine/physics/BulletSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

// The world's joints: Bullet constraints between two of its bodies.

namespace engine {

using bullet::ToBt;

JointId PhysicsWorld::AddBallJoint(const BallJointDesc& desc) {
    PhysicsBody* a = Body(desc.body);
    PhysicsBody* b = Body(desc.connected);
    if (!a || !b || a == b) return 0;
    auto constraint = std::make_unique<btPoint2PointConstraint>(*a->rigid_, *b->rigid_, ToBt(desc.anchor),
                                                                ToBt(desc.connectedAnchor));
    // With collisions between the pair switched off, the two never push each
    // other apart however their shapes overlap (a body built round a ball).
    impl_->world->addConstraint(constraint.get(), !desc.enableCollision);
    // Pairs the two already had are dropped, so no contact of theirs lingers.
    for (PhysicsBody* body : {a, b}) {
        body->rigid_->activate(true);
        Refilter(*body);
    }
    const JointId id = nextId_++;
    impl_->joints.emplace(id, Impl::Joint{std::move(constraint), desc.body, desc.connected});
    return id;
}

void PhysicsWorld::RemoveJoint(JointId id) {
    auto it = impl_->joints.find(id);
    if (it == impl_->joints.end()) return;
    impl_->world->removeConstraint(it->second.constraint.get());
    // The pair may meet again: their cached overlap was filtered while joined.
    for (BodyId body : {it->second.body, it->second.connected}) {
        if (PhysicsBody* b = Body(body)) {
            b->rigid_->activate(true);
            Refilter(*b);
        }
    }
    impl_->joints.erase(it);
}

bool PhysicsWorld::HasJoint(JointId id) const {
    return impl_->joints.count(id) != 0;
}

int PhysicsWorld::JointCount() const {
    return int(impl_->joints.size());
}

void PhysicsWorld::RemoveJointsOf(BodyId body) {
    std::vector<JointId> gone;
    for (const auto& [id, joint] : impl_->joints) {
        if (joint.body == body || joint.connected == body) gone.push_back(id);
    }
    for (JointId id : gone) RemoveJoint(id);
}

}  // namespace engine
