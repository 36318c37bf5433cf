/*
 * Makes the body kinematic on enabling; ThrowProjectile releases it with the velocity from
 * VelocityToTarget, which is static and needs no Projectile.
 */
#include "game/blocks/Projectile.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

void Projectile::Bind(engine::ClassBuilder<Projectile>& b) {
    b.Field("targetReachTime", &Projectile::targetReachTime);
}

engine::Rigidbody* Projectile::RB() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    return rb.Get();
}

void Projectile::OnEnable() {
    if (engine::Rigidbody* body = RB()) body->SetIsKinematic(true);
}

glm::vec3 Projectile::VelocityToTarget(const glm::vec3& origin, const glm::vec3& target, float time) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(time > 0.0f)) {
        engine::Log::Error("Projectile: a flight time of " + std::to_string(time) +
                           " s cannot reach a target; it must be above 0");
        return glm::vec3(0.0f);
    }
    const float gravityY = engine::World::Current() ? engine::Physics::Gravity().y : -9.81f;
    const glm::vec3 d = target - origin;
    const float distance = glm::length(d);
    glm::vec3 direction(0.0f);
    // Skips the division when origin and target coincide, which would give NaN; the launch is then
    // straight up.
    if (distance > 0.00001f) {
        direction.x = d.x / distance;
        direction.z = d.z / distance;
    }
    // The y part solves d.y = v * t - g * t * t / 2 for v. With d = (4, 1, 0), 2 s and gravity
    // -9.81, the result is x = 4 / 2 = 2 and y = 0.5 + 9.81 = 10.31.
    return glm::vec3(direction.x * distance / time, d.y / time + std::abs(gravityY) * 0.5f * time,
                     direction.z * distance / time);
}

void Projectile::ThrowProjectile(const glm::vec3& target) {
    if (!(targetReachTime > 0.0f)) {
        engine::Log::Error(
            "Projectile: targetReachTime is " + std::to_string(targetReachTime) + " s; it must be above 0 to throw",
            this);
        return;
    }
    engine::Rigidbody* body = RB();
    if (!body) {
        engine::Log::Error("Projectile: no rigid body to throw", this);
        return;
    }
    // Released first, since a kinematic body is not driven by its velocity.
    body->SetIsKinematic(false);
    body->SetVelocity(VelocityToTarget(transform()->Position(), target, targetReachTime));
}
