#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Moves `child` under `parent` when the scene data calls Listener_SetUp,
// keeping its world pose, or with resetPosition placing it at the parent's
// origin with no rotation of its own.
class ParentSetter : public engine::Component {
    ENGINE_COMPONENT(ParentSetter, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ParentSetter>& b);

    engine::Transform* Child() const { return child.Get(); }
    void SetChild(engine::Transform* value) { child = value; }

    void Listener_SetUp();

    engine::Ref<engine::Transform> parent;  // none: the scene root
    engine::Ref<engine::Transform> child;
    bool resetPosition = false;
};
