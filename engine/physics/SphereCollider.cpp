/*
 * Builds a sphere shape whose size follows the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::Bind(ClassBuilder<SphereCollider>& b) {
    b.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

PhysicsShape SphereCollider::MakeShape(const glm::vec3& s) const {
    // Mirrored axes count by their size: radius 0.5 at scale (-3, 1, 2) gives 1.5.
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return PhysicsShape::Sphere(radius * scale);
}

}  // namespace engine
