#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

// A rigid body held still until thrown, then flying on a ballistic arc that
// lands on its target after targetReachTime seconds. The arc computation is
// shared with everything else in the game that throws or bounces things.
class Projectile : public engine::Component {
    ENGINE_COMPONENT(Projectile, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Projectile>& b);

    // The rigid body on this object, looked up on first use and again once the cached one is gone.
    engine::Rigidbody* RB();

    // Throws at a world point. Unparenting first is the caller's task. A
    // targetReachTime of 0 or less cannot make an arc: the throw is refused
    // with an error line.
    void ThrowProjectile(const glm::vec3& target);

    // The launch velocity that carries a body from origin to target in `time`
    // seconds under the physics gravity (only its y size counts); zero, with
    // an error line, for a time of 0 or less.
    static glm::vec3 VelocityToTarget(const glm::vec3& origin, const glm::vec3& target, float time);

    engine::Ref<engine::Rigidbody> rb;
    float targetReachTime = 1.0f;  // seconds from the throw to the target

protected:
    // Held where its parent holds it (in a hand, say) until thrown.
    void OnEnable() override;
};
