#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Rigidbody;

// Holds its object's rigid body to another one at a shared point, about which
// both turn freely (a car body riding on a rolling ball). The anchor is in
// this object's own space; the connected body's side of the point is taken
// where it stands when the joint is made, so the bodies keep their placed
// offset. The pair does not collide with each other unless `enableCollision`.
// The joint holds while it is enabled and both bodies are in the physics.
//
// Scene data: "connectedBody" ({"ref": id, "component": "Rigidbody"}),
// "anchor" (metres), "enableCollision".
class BallJoint final : public Component {
    ENGINE_COMPONENT(BallJoint, Component)

public:
    static void Bind(ClassBuilder<BallJoint>& b);

    Rigidbody* ConnectedBody() const { return connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body) { connectedBody = body; }
    // Whether the joint holds the two bodies now (made at the latest by the next step).
    bool IsJoined() const { return applied_.id != 0; }

    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    bool enableCollision = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    struct Applied {
        JointId id = 0;
        BodyId body = 0;
        BodyId connected = 0;
        glm::vec3 anchor{0.0f};
        bool enableCollision = false;
    };
    Applied applied_;
    bool registered_ = false;
};

}  // namespace engine
