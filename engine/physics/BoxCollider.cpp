/*
 * Binds the box's fields and builds its shape from size and scale.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace engine {

void BoxCollider::Bind(ClassBuilder<BoxCollider>& b) {
    b.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

PhysicsShape BoxCollider::MakeShape(const glm::vec3& lossyScale) const {
    // Half sizes: size (2, 1, 1) at scale (-3, 1, 1) gives (3, 0.5, 0.5).
    return PhysicsShape::Box(glm::abs(size * lossyScale) * 0.5f);
}

}  // namespace engine
