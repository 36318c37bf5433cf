/*
 * Keeps a target in the operator's uITargets list while it is enabled. OnEnable starts a coroutine
 * that waits for an operator and adds the target; OnDisable ends that wait and takes the target
 * out again.
 */
#include "game/indicators/UITarget.h"

#include "engine/core/Serial.h"
#include "engine/core/SerialTypes.h"
#include "game/indicators/UITargetsOperator.h"

#include <utility>

void UITarget::Bind(engine::ClassBuilder<UITarget>& b) {
    b.Field("targetSprite", &UITarget::targetSprite)
        .Field("needArrow", &UITarget::needArrow)
        .Field("needDistance", &UITarget::needDistance)
        .Field("arrowSprite", &UITarget::arrowSprite)
        .Field("animationSprite", &UITarget::animationSprite)
        .Field("color", &UITarget::color)
        .Field("size", &UITarget::size);
}

// Both callables are taken by value so that they live in the coroutine's frame; references to the
// caller's temporaries would dangle after the first suspension.
engine::Routine UITarget::ExecuteAfterCondition(std::function<void()> action, std::function<bool()> predicate) {
    auto wait = engine::WaitUntil{std::move(predicate)};
    co_await wait;
    if (action) action();
}

void UITarget::OnEnable() {
    waiting_ = StartCoroutine(ExecuteAfterCondition(
        [this] {
            engine::Ref<UITargetsOperator> op = UITargetsOperator::Instance();
            if (!op) return;
            registeredWith_ = op;
            op->uITargets.Add(engine::Ref<UITarget>(this));
        },
        [] { return static_cast<bool>(UITargetsOperator::Instance()); }));
}

void UITarget::OnDisable() {
    // A target switched off while it still waits must not register later:
    // enabling it again starts a fresh wait, and it would be in twice.
    if (waiting_.IsRunning()) StopCoroutine(waiting_);
    waiting_ = {};
    // A target whose wait never finished has no registeredWith_; Remove on the current operator
    // then returns false without an event, unless the target was listed some other way.
    engine::Ref<UITargetsOperator> op = registeredWith_ ? registeredWith_ : UITargetsOperator::Instance();
    registeredWith_ = {};
    if (op && !op->IsPendingDestroy()) op->uITargets.Remove(engine::Ref<UITarget>(this));
}
