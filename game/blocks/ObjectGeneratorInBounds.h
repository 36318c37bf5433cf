#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

// Fills the area of its own colliders with copies of a template when the
// scene starts, one copy at a time, each snapped to the navigation mesh and
// announced through onObjectCreated.
class ObjectGeneratorInBounds : public engine::Component {
    ENGINE_COMPONENT(ObjectGeneratorInBounds, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ObjectGeneratorInBounds>& b);

    // Makes one copy; false (with an error line) when there is no area or no template.
    bool CreateObject();

    engine::Ref<engine::GameObject> toCreate;
    int noOfObjects = 20;
    float delayBetweenInstantiation = 0.5f;                     // scaled seconds after each copy
    std::vector<engine::Ref<engine::Collider>> colliderBounds;  // filled when it starts
    engine::BindableEvent<engine::GameObject*> onObjectCreated;
    engine::Ref<engine::Transform> parentTransform;

    void Start() override;

private:
    engine::Routine Generate();
    // A point inside the bounding box of one of the colliders, picked with equal chance.
    bool RandomPointInBounds(glm::vec3& point);
};
