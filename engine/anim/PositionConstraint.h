#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/ConstraintSource.h"
#include "engine/core/Component.h"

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
class PositionConstraint final : public Component {
    ENGINE_COMPONENT(PositionConstraint, Component)

public:
    static void Bind(ClassBuilder<PositionConstraint>& b);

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
    const glm::vec3& TranslationOffset() const { return translationOffset; }
    void SetTranslationOffset(const glm::vec3& value) { translationOffset = value; }
    const glm::vec3& TranslationAtRest() const { return translationAtRest; }
    void SetTranslationAtRest(const glm::vec3& value) { translationAtRest = value; }

    // Moves the object now; the animator system calls it every frame.
    void Evaluate();

    bool constraintActive = true;
    float weight = 1.0f;
    glm::vec3 translationAtRest{0.0f};
    glm::vec3 translationOffset{0.0f};
    int translationAxis = 7;
    std::vector<ConstraintSource> sources;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
