/*
 * Finds the point on a target to aim at and the rotation that looks there from a given position.
 */
#include "engine/rig/AimBody.h"

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {

void AimBody::Bind(ClassBuilder<AimBody>& b) {
    b.Field("trackedObjectOffset", &AimBody::trackedObjectOffset);
}

glm::vec3 AimBody::TrackedPoint(const Transform& target) const {
    return target.Position() + Quat::Rotate(target.Rotation(), trackedObjectOffset);
}

glm::quat AimBody::Aim(const glm::vec3& from, const Transform& target, const glm::quat& fallback) const {
    const glm::vec3 toward = TrackedPoint(target) - from;
    // This compares a squared length: closer than 0.00001 m there is no usable direction.
    if (Vec3::SqrMagnitude(toward) < 1e-10f) return fallback;
    return Quat::LookRotation(toward, Vec3::Up);
}

}  // namespace engine
