/*
 * Answers for the other side of a contact, preferring its body over the collider that touched;
 * both lookups give null when neither is set.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* Collision::gameObject() const {
    if (otherBody_) return otherBody_->gameObject();
    return other_ ? other_->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    if (otherBody_) return otherBody_->transform();
    return other_ ? other_->transform() : nullptr;
}

Value ToValue(const Collision& collision) {
    // Hands over the collider even when the other side has a body.
    return Value(Ref<Object>(static_cast<Object*>(collision.collider())));
}

}  // namespace engine
