#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Constraint.h"

namespace engine {

// Turns its object's forward axis toward the weighted position of its
// sources, after LateUpdate every frame, rolled by `roll` degrees about that
// axis; up is world up, or toward worldUpObject when useUpObject. The
// constraint's weight blends from the rest rotation to the aimed one.
//
// Scene data: "constraintActive", "weight", "roll" (degrees), "useUpObject",
// "worldUpObject" ({"ref": ...}), "rotationAtRest", "rotationOffset" (Euler
// degrees), "sources".
class LookAtConstraint final : public Constraint {
    ENGINE_COMPONENT(LookAtConstraint, Constraint)

public:
    static void Bind(ClassBuilder<LookAtConstraint>& b);


    float Roll() const { return roll; }
    void SetRoll(float degrees) { roll = degrees; }

    void Evaluate() override;

    float roll = 0.0f;
    bool useUpObject = false;
    Ref<Transform> worldUpObject;
    glm::vec3 rotationAtRest{0.0f};
    glm::vec3 rotationOffset{0.0f};
};

}  // namespace engine
