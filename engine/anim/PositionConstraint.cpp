/*
 * Works out a world position from the weighted sources and writes the chosen axes to the
 * transform. Without a positive total the target is the rest position, and the offset is left out.
 */
#include "engine/anim/PositionConstraint.h"

#include <algorithm>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void PositionConstraint::Bind(ClassBuilder<PositionConstraint>& b) {
    b.Field("translationAtRest", &PositionConstraint::translationAtRest)
        .Field("translationOffset", &PositionConstraint::translationOffset)
        .Field("translationAxis", &PositionConstraint::translationAxis);
}

void PositionConstraint::Evaluate() {
    if (!constraintActive) return;
    float total = 0.0f;
    const glm::vec3 sum = WeightedSourceSum(total);
    glm::vec3 target = translationAtRest;
    if (total > 0.0f) {
        // A source of weight 0.25 at x = 8 with rest x = 4 gives 2 + 3 = 5, plus the offset.
        const float scale = total > 1.0f ? 1.0f / total : 1.0f;
        target = sum * scale + translationAtRest * (1.0f - std::min(total, 1.0f)) + translationOffset;
    }
    const glm::vec3 blended = translationAtRest + (target - translationAtRest) * std::clamp(weight, 0.0f, 1.0f);
    glm::vec3 p = transform()->Position();
    for (int axis = 0; axis < 3; ++axis) {
        // Bit 0 is x, so a mask of 5 writes x and z and leaves y alone.
        if (translationAxis & (1 << axis)) p[axis] = blended[axis];
    }
    transform()->SetPosition(p);
}

}  // namespace engine
