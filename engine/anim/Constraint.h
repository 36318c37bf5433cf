#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/ConstraintSource.h"
#include "engine/core/Component.h"

namespace engine {

// What the position and look-at constraints share: an on switch, a weight
// and indexed sources, and being evaluated by the animator system after
// LateUpdate every frame while enabled.
class Constraint : public Component {
    ENGINE_COMPONENT(Constraint, Component)

public:
    static void Bind(ClassBuilder<Constraint>& b);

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

    // Moves or turns the object now.
    virtual void Evaluate() = 0;

    bool constraintActive = true;
    float weight = 1.0f;
    std::vector<ConstraintSource> sources;

protected:
    // The sum of the live sources' positions times their weights, and the
    // sum of those weights in `totalWeight`; sources without weight are left out.
    glm::vec3 WeightedSourceSum(float& totalWeight) const;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
