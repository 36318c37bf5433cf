#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/ConstraintSource.h"
#include "engine/core/Component.h"

namespace engine {

// Turns its object's forward axis toward the weighted position of its
// sources, after LateUpdate every frame, rolled by `roll` degrees about that
// axis; up is world up, or toward worldUpObject when useUpObject. The
// constraint's weight blends from the rest rotation to the aimed one.
//
// Scene data: "constraintActive", "weight", "roll" (degrees), "useUpObject",
// "worldUpObject" ({"ref": ...}), "rotationAtRest", "rotationOffset" (Euler
// degrees), "sources".
class LookAtConstraint final : public Component {
    ENGINE_COMPONENT(LookAtConstraint, Component)

public:
    static void Bind(ClassBuilder<LookAtConstraint>& b);

    int AddSource(const ConstraintSource& source);
    void RemoveSource(int index);
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, const ConstraintSource& source);
    int SourceCount() const { return static_cast<int>(sources.size()); }
    void SetSources(std::vector<ConstraintSource> list) { sources = std::move(list); }

    float Weight() const { return weight; }
    void SetWeight(float value) { weight = value; }
    bool ConstraintActive() const { return constraintActive; }
    void SetConstraintActive(bool value) { constraintActive = value; }
    float Roll() const { return roll; }
    void SetRoll(float degrees) { roll = degrees; }

    void Evaluate();

    bool constraintActive = true;
    float weight = 1.0f;
    float roll = 0.0f;
    bool useUpObject = false;
    Ref<Transform> worldUpObject;
    glm::vec3 rotationAtRest{0.0f};
    glm::vec3 rotationOffset{0.0f};
    std::vector<ConstraintSource> sources;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
