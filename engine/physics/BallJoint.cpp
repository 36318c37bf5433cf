/*
 * Ties the joint's enabled span to its world's physics system: enabling registers it, disabling or
 * destroying takes it out again.
 */
#include "engine/physics/BallJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void BallJoint::Bind(ClassBuilder<BallJoint>& b) {
    b.Field("connectedBody", &BallJoint::connectedBody)
        .Field("anchor", &BallJoint::anchor)
        .Field("enableCollision", &BallJoint::enableCollision);
}

void BallJoint::OnEnable() {
    if (World* w = gameObject()->GetWorld()) PhysicsSystem::Of(*w).Register(*this);
}

void BallJoint::OnDisable() {
    // The registered_ check matters because OnDestroy comes through here too, whether or not the
    // joint was ever registered.
    if (World* w = gameObject()->GetWorld(); w && registered_) PhysicsSystem::Of(*w).Unregister(*this);
}

void BallJoint::OnDestroy() {
    OnDisable();
}

}  // namespace engine
