/*
 * Keeps lists of enabled animators and constraints and steps them at the point of the frame each
 * belongs to. Animators are picked by update mode in FixedStep or Update, and constraints are
 * evaluated in LateUpdate. Unregistering only nulls a slot, and each pass removes the nulls once
 * its loop is done, so objects may come and go during callbacks.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Of(World& world) {
    // Made on first use, so a world without animators or constraints need not have one.
    if (AnimatorSystem* s = world.GetSystem<AnimatorSystem>()) return *s;
    return *world.AddSystem(std::make_unique<AnimatorSystem>());
}

template <class T>
void AnimatorSystem::Remove(std::vector<T*>& list, T* item) {
    // Emptied, not erased, so a loop running over the list keeps its place.
    std::replace(list.begin(), list.end(), item, static_cast<T*>(nullptr));
}

void AnimatorSystem::Register(Animator& a) {
    // An animator disabled and enabled again during a step gets a new slot at the end, past the
    // count that step took.
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}
void AnimatorSystem::Unregister(Animator& a) {
    Remove(animators_, &a);
}
void AnimatorSystem::Register(Constraint& c) {
    // Whatever is not a position constraint goes with the look-ats. Unregister must choose the
    // list by the same test.
    auto& list = dynamic_cast<PositionConstraint*>(&c) ? positions_ : lookAts_;
    if (std::find(list.begin(), list.end(), &c) == list.end()) list.push_back(&c);
}
void AnimatorSystem::Unregister(Constraint& c) {
    Remove(dynamic_cast<PositionConstraint*>(&c) ? positions_ : lookAts_, &c);
}

void AnimatorSystem::Step(int mode, float dt) {
    const std::size_t n = animators_.size();  // animators enabled meanwhile start next frame
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a || int(a->updateMode) != mode) continue;
        World::Guard(a, [&] { a->Update(dt); });
    }
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

void AnimatorSystem::FixedStep(float dtSeconds) {
    Step(int(AnimatorUpdateMode::AnimatePhysics), dtSeconds);
}

void AnimatorSystem::Update(float dtSeconds) {
    Step(int(AnimatorUpdateMode::Normal), dtSeconds);
    // These animators take the unscaled delta in place of the time passed in.
    Step(int(AnimatorUpdateMode::UnscaledTime), Time::UnscaledDeltaTime());
}

void AnimatorSystem::LateUpdate(float) {
    // Indexing, not iterators, because a constraint registered during the loop may reallocate the
    // list.
    for (std::size_t i = 0, n = positions_.size(); i < n; ++i) {
        if (Constraint* c = positions_[i]) World::Guard(c, [&] { c->Evaluate(); });
    }
    for (std::size_t i = 0, n = lookAts_.size(); i < n; ++i) {
        if (Constraint* c = lookAts_[i]) World::Guard(c, [&] { c->Evaluate(); });
    }
    positions_.erase(std::remove(positions_.begin(), positions_.end(), nullptr), positions_.end());
    lookAts_.erase(std::remove(lookAts_.begin(), lookAts_.end(), nullptr), lookAts_.end());
}

}  // namespace engine
