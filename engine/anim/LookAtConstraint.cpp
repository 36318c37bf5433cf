/*
 * Turns an object toward the weighted mean position of its sources, then blends that rotation with
 * the rest one. When the total weight is not positive, or the mean sits on the object itself, the
 * aimed rotation stays the rest rotation, which is still written to the transform.
 */
#include "engine/anim/LookAtConstraint.h"

#include <algorithm>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

namespace engine {

void LookAtConstraint::Bind(ClassBuilder<LookAtConstraint>& b) {
    b.Field("roll", &LookAtConstraint::roll)
        .Field("useUpObject", &LookAtConstraint::useUpObject)
        .Field("worldUpObject", &LookAtConstraint::worldUpObject)
        .Field("rotationAtRest", &LookAtConstraint::rotationAtRest)
        .Field("rotationOffset", &LookAtConstraint::rotationOffset);
}

void LookAtConstraint::Evaluate() {
    if (!constraintActive) return;
    float total = 0.0f;
    const glm::vec3 sum = WeightedSourceSum(total);
    const glm::quat rest = Quat::Euler(rotationAtRest);
    glm::quat aimed = rest;
    const glm::vec3 here = transform()->Position();
    const glm::vec3 toward = total > 0.0f ? sum / total - here : glm::vec3(0.0f);
    if (Vec3::SqrMagnitude(toward) > 1e-12f) {
        glm::vec3 up = Vec3::Up;
        if (useUpObject) {
            if (const Transform* u = worldUpObject.Get()) up = Vec3::Normalized(u->Position() - here);
        }
        // The rightmost factor acts first: the offset turns the object in its own frame, roll then
        // spins it about forward, and the look rotation comes last.
        aimed = Quat::LookRotation(toward, up) * Quat::AngleAxis(roll, Vec3::Forward) * Quat::Euler(rotationOffset);
    }
    transform()->SetRotation(Quat::Slerp(rest, aimed, std::clamp(weight, 0.0f, 1.0f)));
}

}  // namespace engine
