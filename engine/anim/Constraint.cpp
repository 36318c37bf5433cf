/*
 * Holds the source list and the enable and disable steps that constraints share. While enabled, a
 * constraint is registered with its world's animator system, which calls Evaluate;
 * WeightedSourceSum gives the common input for that.
 */
#include "engine/anim/Constraint.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

void Constraint::Bind(ClassBuilder<Constraint>& b) {
    b.Field("constraintActive", &Constraint::constraintActive)
        .Field("weight", &Constraint::weight)
        .Field("sources", &Constraint::sources)
        .Handler("SetConstraintActive", &Constraint::SetConstraintActive)
        .Handler("SetWeight", &Constraint::SetWeight);
}

void Constraint::OnEnable() {
    if (World* w = gameObject()->GetWorld()) AnimatorSystem::Of(*w).Register(*this);
}

void Constraint::OnDisable() {
    // The system is looked up first because Of would create one just to unregister from it.
    if (World* w = gameObject()->GetWorld(); w && w->GetSystem<AnimatorSystem>())
        AnimatorSystem::Of(*w).Unregister(*this);
}

int Constraint::AddSource(const ConstraintSource& source) {
    sources.push_back(source);
    return SourceCount() - 1;
}

// Later sources move down by one, so indices that AddSource returned for them no longer match.
void Constraint::RemoveSource(int index) {
    if (index >= 0 && index < SourceCount()) sources.erase(sources.begin() + index);
}

ConstraintSource Constraint::GetSource(int index) const {
    return index >= 0 && index < SourceCount() ? sources[std::size_t(index)] : ConstraintSource{};
}

void Constraint::SetSource(int index, const ConstraintSource& source) {
    if (index >= 0 && index < SourceCount()) sources[std::size_t(index)] = source;
}

// The sum is not divided: weights 1 at x = 0 and 3 at x = 4 give 12 with a total of 4, a mean of
// 3. The total is 0 when no source counts, so check it before dividing.
glm::vec3 Constraint::WeightedSourceSum(float& totalWeight) const {
    totalWeight = 0.0f;
    glm::vec3 sum(0.0f);
    for (const ConstraintSource& s : sources) {
        const Transform* t = s.sourceTransform.Get();
        if (!t || s.weight <= 0.0f) continue;
        totalWeight += s.weight;
        sum += t->Position() * s.weight;
    }
    return sum;
}

}  // namespace engine
