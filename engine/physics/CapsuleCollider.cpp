#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::Bind(ClassBuilder<CapsuleCollider>& b) {
    b.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

PhysicsShape CapsuleCollider::MakeShape(const glm::vec3& s) const {
    const int axis = std::clamp(direction, 0, 2);
    const glm::vec3 a = glm::abs(s);
    // The two axes across the capsule scale its radius, the one along it its height.
    const float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    return PhysicsShape::Capsule(radius * across, height * a[axis], axis);
}

}  // namespace engine
