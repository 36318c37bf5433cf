#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Transform;

// Turns a virtual camera toward its look-at target, aimed at the point
// `trackedObjectOffset` away from the target's origin along the target's own
// axes (rotation only: the target's scale does not stretch the offset).
//
// Scene data: "trackedObjectOffset".
class AimBody final : public Component {
    ENGINE_COMPONENT(AimBody, Component)

public:
    static void Bind(ClassBuilder<AimBody>& b);

    // The world point the camera aims at.
    glm::vec3 TrackedPoint(const Transform& target) const;
    // The rotation that looks from `from` at the tracked point, with world up;
    // `fallback` when the point is where the camera stands.
    glm::quat Aim(const glm::vec3& from, const Transform& target, const glm::quat& fallback) const;

    glm::vec3 trackedObjectOffset{0.0f};  // metres, in the target's axes
};

}  // namespace engine
