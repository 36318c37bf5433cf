#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

// Stops its object's rigid body when the scene data calls it.
class RigidBodyUtils : public engine::Component {
    ENGINE_COMPONENT(RigidBodyUtils, engine::Component)

public:
    static void Bind(engine::ClassBuilder<RigidBodyUtils>& b);

    // The linear velocity becomes zero; the spin is left as it is.
    void Listener_SetZeroVelocity();

private:
    // The body on its own object, looked up once and kept (again once it is gone).
    engine::Rigidbody* RB();
    engine::Ref<engine::Rigidbody> rb;
};
