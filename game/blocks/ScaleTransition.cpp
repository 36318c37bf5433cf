/*
 * Listener_ScaleObject settles the cases that need no animation, then starts ScaleObject, which
 * blends the scale frame by frame and raises the event. The routine reads targetScale and the
 * curve from the component as it runs, but fixes the start scale and duration at the outset.
 */
#include "game/blocks/ScaleTransition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <glm/geometric.hpp>

void ScaleTransition::Bind(engine::ClassBuilder<ScaleTransition>& b) {
    b.Field("targetScale", &ScaleTransition::targetScale)
        .Field("animationCurve", &ScaleTransition::animationCurve)
        .Event("onCompleteScale", &ScaleTransition::onCompleteScale)
        .Handler("Listener_ScaleObject", &ScaleTransition::Listener_ScaleObject);
}

void ScaleTransition::Listener_ScaleObject(engine::Collider* collider) {
    if (!collider) {
        engine::Log::Error("ScaleTransition: nothing to scale (no collider was passed)", this);
        return;
    }
    engine::Transform* target = collider->transform();
    const glm::vec3 gap = target->LocalScale() - targetScale;
    // A squared length, so 1e-10 means a gap of 0.00001. An object already there completes at
    // once, even with an empty curve.
    if (glm::dot(gap, gap) < 1e-10f) {
        onCompleteScale.Invoke(target);
        return;
    }
    // Checked before any routine starts, so the object keeps its scale.
    if (animationCurve.KeyCount() == 0) {
        engine::Log::Error(
            "ScaleTransition: the curve has no keys; " + target->gameObject()->Path() + " keeps its scale", this);
        return;
    }
    StartCoroutine(ScaleObject(engine::Ref<engine::Transform>(target)));
}

engine::Routine ScaleTransition::ScaleObject(engine::Ref<engine::Transform> target) {
    const glm::vec3 start = target->LocalScale();
    // Needs at least one key, which the caller has checked.
    const float end = animationCurve.Key(animationCurve.KeyCount() - 1).time;
    float timer = 0.0f;
    // The target is tested again after each wait because it may be destroyed between frames.
    while (timer < end && target) {
        timer += engine::Time::DeltaTime();
        const float t = engine::Mathf::Clamp01(animationCurve.Evaluate(timer));
        // Blended from the fixed start, not the current scale: from 1 to 3, t = 0.25 gives 1.5.
        target->SetLocalScale(start + (targetScale - start) * t);
        co_await engine::WaitForFrame{};
    }
    // An object destroyed on the way ends the scaling without the event.
    if (!target) co_return;
    // The curve need not end at 1, so the exact target is set here.
    target->SetLocalScale(targetScale);
    onCompleteScale.Invoke(target.Get());
}
