#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Constraint.h"

namespace engine {

// Keeps its object at the weighted position of its sources, after LateUpdate
// every frame. Source weights that add up to more than 1 are scaled to 1;
// whatever is left of 1 holds to the rest position. The constraint's own
// weight blends between the rest position and that result, and only the axes
// in translationAxis move.
//
// Scene data: "constraintActive", "weight", "translationAtRest" (world
// position), "translationOffset", "translationAxis" (bit flags X 1, Y 2, Z 4),
// "sources" ([{"sourceTransform": {"ref": ...}, "weight": 1}]).
class PositionConstraint final : public Constraint {
    ENGINE_COMPONENT(PositionConstraint, Constraint)

public:
    static void Bind(ClassBuilder<PositionConstraint>& b);


    const glm::vec3& TranslationOffset() const { return translationOffset; }
    void SetTranslationOffset(const glm::vec3& value) { translationOffset = value; }
    const glm::vec3& TranslationAtRest() const { return translationAtRest; }
    void SetTranslationAtRest(const glm::vec3& value) { translationAtRest = value; }

    void Evaluate() override;

    glm::vec3 translationAtRest{0.0f};
    glm::vec3 translationOffset{0.0f};
    int translationAxis = 7;
};

}  // namespace engine
