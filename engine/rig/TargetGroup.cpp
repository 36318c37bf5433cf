/*
 * Moves its own object to the weighted centre of a list of transforms, so one transform can stand
 * for many. The group is entered in the world's rig system while enabled, and that system calls
 * DoUpdate in each late update. Emptiness, centre and radius all count the same members, those
 * with a live target and a weight above zero.
 */
#include "engine/rig/TargetGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/rig/RigSystem.h"

namespace engine {

void TargetGroup::Bind(ClassBuilder<TargetGroup>& b) {
    b.Field("targets", &TargetGroup::targets);
}

void TargetGroup::OnEnable() {
    if (World* w = gameObject()->GetWorld()) RigSystem::Of(*w).Register(*this);
}

void TargetGroup::OnDisable() {
    // Unlike OnEnable, this path allows for a world without a rig system, where there is no list
    // to leave.
    if (World* w = gameObject()->GetWorld())
        if (RigSystem* s = w->GetSystem<RigSystem>()) s->Unregister(*this);
}

void TargetGroup::AddMember(Transform* t, float weight, float radius) {
    if (!t) return;
    // A second entry for the same transform would count it twice in the centre.
    if (int i = FindMember(t); i >= 0) {
        targets[std::size_t(i)].weight = weight;
        targets[std::size_t(i)].radius = radius;
        return;
    }
    targets.push_back({Ref<Transform>(t), weight, radius});
}

void TargetGroup::RemoveMember(Transform* t) {
    if (int i = FindMember(t); i >= 0) targets.erase(targets.begin() + i);
}

int TargetGroup::FindMember(const Transform* t) const {
    if (!t) return -1;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].target.Get() == t) return int(i);
    return -1;
}

bool TargetGroup::IsEmpty() const {
    return std::none_of(targets.begin(), targets.end(),
                        [](const Target& m) { return m.target.Get() && m.weight > 0.0f; });
}

glm::vec3 TargetGroup::WeightedCenter() const {
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (const Target& m : targets) {
        const Transform* t = m.target.Get();
        // The negated test also skips a NaN weight, which a test for weight <= 0 would let
        // through.
        if (!t || !(m.weight > 0.0f)) continue;
        sum += t->Position() * m.weight;
        total += m.weight;
    }
    // Members at x = 0 and x = 8 with weights 1 and 3 give 24 / 4 = 6.
    return total > 0.0f ? sum / total : transform()->Position();
}

float TargetGroup::BoundingRadius() const {
    if (IsEmpty()) return 0.0f;
    const glm::vec3 centre = WeightedCenter();
    float r = 0.0f;
    for (const Target& m : targets) {
        const Transform* t = m.target.Get();
        if (!t || !(m.weight > 0.0f)) continue;
        // With the centre at x = 6, a member at 0 of radius 1 reaches 7 and one at 8 of radius 2
        // reaches 4, so the result is 7. A negative radius counts as 0.
        r = std::max(r, Vec3::Distance(t->Position(), centre) + std::max(m.radius, 0.0f));
    }
    return r;
}

void TargetGroup::DoUpdate() {
    targets.erase(std::remove_if(targets.begin(), targets.end(), [](const Target& m) { return !m.target; }),
                  targets.end());
    if (!IsEmpty()) transform()->SetPosition(WeightedCenter());
}

}  // namespace engine
