#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball; the object's largest scale axis scales its radius.
// Scene data: "center", "radius" (metres).
class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)

public:
    static void Bind(ClassBuilder<SphereCollider>& b);

    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value) { center = value; }
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }

    PhysicsShape MakeShape(const glm::vec3& lossyScale) const override;
    glm::vec3 LocalCenter() const override { return center; }

    glm::vec3 center{0.0f};
    float radius = 0.5f;
};

}  // namespace engine
