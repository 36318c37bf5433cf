#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

// Makes copies of a template: at its own pose at the scene root, or under a
// parent at childPositionOffset.
//
// Scene data binds one handler, "CreateCopy", whose argument picks the form:
// "arg": null copies at the scene root, a transform
// ({"ref": "id", "component": "Transform"}) copies under it, and an object
// ({"ref": "id"}) copies under it and activates the copy.
class CreateCopyObject : public engine::Component {
    ENGINE_COMPONENT(CreateCopyObject, engine::Component)

public:
    static void Bind(engine::ClassBuilder<CreateCopyObject>& b);

    // A copy at this component's world position and rotation, at the scene root.
    void CreateCopy();
    // A copy under `parent` at childPositionOffset with no rotation of its own;
    // an inactive template gives an inactive copy.
    void CreateCopy(engine::Transform* parent);
    // As the previous, under the object's transform, and the copy is activated.
    void CreateCopy(engine::GameObject* parent);

    engine::Ref<engine::GameObject> toCopy;
    glm::vec3 childPositionOffset{0.0f};

private:
    void CreateCopyFromData(const engine::Value& parent);
    engine::GameObject* Copy(engine::Transform* parent);
};
