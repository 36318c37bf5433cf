/*
 * A box held as plain fields, which Collider's shared code reads through the MakeShape and
 * LocalCenter overrides. The setters only store, so a new size counts from the next time the shape
 * is made.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box. Scene data: "center", "size" (metres, before the object's scale).
class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)

public:
    static void Bind(ClassBuilder<BoxCollider>& b);

    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value) { center = value; }
    const glm::vec3& Size() const { return size; }
    void SetSize(const glm::vec3& value) { size = value; }

    PhysicsShape MakeShape(const glm::vec3& lossyScale) const override;
    // Left unscaled, because ShapePosition multiplies it by the object's scale.
    glm::vec3 LocalCenter() const override { return center; }

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

}  // namespace engine
