#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one axis of its object. Scene data: "center", "radius",
// "height" (full length with both caps, metres), "direction" (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider, Collider)

public:
    static void Bind(ClassBuilder<CapsuleCollider>& b);

    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value) { center = value; }
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }
    float Height() const { return height; }
    void SetHeight(float value) { height = value; }
    int Direction() const { return direction; }
    void SetDirection(int value) { direction = value; }

    PhysicsShape MakeShape(const glm::vec3& lossyScale) const override;
    glm::vec3 LocalCenter() const override { return center; }

    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace engine
