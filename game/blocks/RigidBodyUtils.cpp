/*
 * Looks up the rigid body through RB, which caches it, and zeroes its velocity on a handler call.
 */
#include "game/blocks/RigidBodyUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

void RigidBodyUtils::Bind(engine::ClassBuilder<RigidBodyUtils>& b) {
    b.Handler("Listener_SetZeroVelocity", &RigidBodyUtils::Listener_SetZeroVelocity);
}

engine::Rigidbody* RigidBodyUtils::RB() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    return rb.Get();
}

void RigidBodyUtils::Listener_SetZeroVelocity() {
    engine::Rigidbody* body = RB();
    if (!body) {
        engine::Log::Error("RigidBodyUtils: no rigid body on this object", this);
        return;
    }
    // A single stop, not a hold: gravity or later forces can move the body again.
    body->SetVelocity(glm::vec3(0.0f));
}
