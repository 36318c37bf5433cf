#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// A step of an objective that leads the hero somewhere: enabling it points
// the path line and the target marker at the step's target, may place the
// hero, and hands the hero's walking this step's settings. Disabling it hides
// the marker, but only when this step was the last to place it.
class ObjectiveNextTarget : public engine::Component {
    ENGINE_COMPONENT(ObjectiveNextTarget, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ObjectiveNextTarget>& b);

    engine::Ref<engine::Transform> nextTarget;
    engine::Ref<engine::Transform> overrideForward;
    engine::Ref<engine::Transform> overrideStartPos;
    bool enableVertical = true;
    bool enableHorizontal = true;
    float walkSpeed = 2.0f;
    float turnSpeed = 10.0f;
    bool freezeX = false;
    bool freezeY = false;
    bool freezeZ = false;
    bool enableForwardTurn = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
