#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// A set of transforms a virtual camera can follow or look at as one: after
// every LateUpdate the group's own object moves to the members' weighted
// centre. Members whose object was destroyed drop out; members of weight 0
// or less count for nothing. An empty group stays where it is.
//
// Scene data: "targets": [{"target": {"ref": ...}, "weight": 1, "radius": 1}].
class TargetGroup final : public Component {
    ENGINE_COMPONENT(TargetGroup, Component)

public:
    struct Target {
        Ref<Transform> target;
        float weight = 1.0f;
        float radius = 1.0f;  // metres round the member's position
        template <class V>
        void Visit(V& v) {
            v("target", target);
            v("weight", weight);
            v("radius", radius);
        }
    };

    static void Bind(ClassBuilder<TargetGroup>& b);

    // Adds a member; one already in the group takes the new weight and radius.
    void AddMember(Transform* t, float weight, float radius);
    void RemoveMember(Transform* t);
    // The member's index, -1 when it is not in the group.
    int FindMember(const Transform* t) const;
    // No live member of positive weight.
    bool IsEmpty() const;

    // The live members' positions weighted by their weights; the group's own
    // position when it is empty.
    glm::vec3 WeightedCenter() const;
    // The radius round the weighted centre that holds every live member's
    // own sphere; 0 when empty.
    float BoundingRadius() const;

    // Drops destroyed members and moves the group's object to the centre.
    void DoUpdate();

    std::vector<Target> targets;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
