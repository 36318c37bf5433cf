/*
 * Gives a component its link to the scene: most calls are answered through the owning game object
 * or handed on to a World, which does the work for routines and timed invokes. Two routes lead
 * there: SetEnabled and StartCoroutine use the owner's world, while stopping routines and all
 * timed invokes use World::Current(). A component without an owner gets null, an empty name or
 * false instead of a crash.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

const ClassInfo& Component::StaticClass() {
    // Allocated and never deleted, so the reference stays good even while other statics are
    // destroyed at exit.
    static const ClassInfo& info = *new ClassInfo("Component", nullptr, nullptr, HookFlags{});
    return info;
}

// The virtual table pointer, the side block and the flags, then the owner:
// a derived component's first field comes right after, on the first cache
// line of the object. The frame of many small components depends on it.
static_assert(sizeof(Component) <= 40, "keep the component's own members small; cold ones go in the side block");

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::Name() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->Name() : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the world is told, so that OnEnabledChanged sees the new state. Without a world
    // only the flag changes.
    enabled_ = enabled;
    if (gameObject_ && gameObject_->GetWorld()) gameObject_->GetWorld()->OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy(); }

bool Component::IsPendingDestroy() const {
    return pendingDestroy_ || (gameObject_ && gameObject_->IsPendingDestroyInHierarchy());
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    World* w = gameObject_ ? gameObject_->GetWorld() : nullptr;
    // A null owner makes `w` null, so the second test never dereferences it. The component's own
    // enabled flag is not consulted: a disabled component on an active object can start routines.
    if (!w || !gameObject_->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + Name() + "' is inactive!", this);
        return {};
    }
    return w->StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (World* w = World::Current()) w->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    if (World* w = World::Current()) w->StopRoutinesOf(*this);
}

void Component::Invoke(const std::string& method, float delaySeconds) {
    if (World* w = World::Current()) w->AddInvoke(*this, method, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds) {
    // Refusing 0 and below also keeps repeats apart from the -1 that Invoke passes for a single
    // call.
    if (repeatSeconds <= 0.0f) {
        Log::Error("InvokeRepeating of '" + method + "': the repeat time must be greater than 0.", this);
        return;
    }
    if (World* w = World::Current()) w->AddInvoke(*this, method, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
    // A null name means invokes of any method; the overload below narrows it to one.
    if (World* w = World::Current()) w->CancelInvokes(*this, nullptr);
}
void Component::CancelInvoke(const std::string& method) {
    if (World* w = World::Current()) w->CancelInvokes(*this, &method);
}
bool Component::IsInvoking() const {
    World* w = World::Current();
    return w && w->IsInvoking(*this, nullptr);
}
bool Component::IsInvoking(const std::string& method) const {
    World* w = World::Current();
    return w && w->IsInvoking(*this, &method);
}

void Component::SendMessage(const std::string& method, const Value& arg) const {
    if (gameObject_) gameObject_->SendMessage(method, arg);
}

std::string Component::DescribeForLog() const {
    return (gameObject_ ? gameObject_->Path() : std::string("(detached)")) + " (" + GetClass().Name() + ")";
}

}  // namespace engine
