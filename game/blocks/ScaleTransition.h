#pragma once

#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

// Scales a touched object to targetScale along a curve (its values clamped to
// 0..1, the last frame snapped to the target), then raises onCompleteScale
// with the object's transform. Each call runs its own routine.
class ScaleTransition : public engine::Component {
    ENGINE_COMPONENT(ScaleTransition, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ScaleTransition>& b);

    void Listener_ScaleObject(engine::Collider* collider);

    glm::vec3 targetScale{0.0f};
    engine::AnimationCurve animationCurve;
    engine::BindableEvent<engine::Transform*> onCompleteScale;

private:
    engine::Routine ScaleObject(engine::Ref<engine::Transform> target);
};
