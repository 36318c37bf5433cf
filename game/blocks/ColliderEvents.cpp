/*
 * Forwards the physics contact callbacks of its object straight to bindable events, with no filter
 * in between. The collision events hand on the Collision by reference, and the trigger events hand
 * on the address of the other object's collider.
 */
#include "game/blocks/ColliderEvents.h"

#include "engine/core/GameObject.h"

void ColliderEvents::Bind(engine::ClassBuilder<ColliderEvents>& b) {
    b.Event("onEnterCollision", &ColliderEvents::onEnterCollision)
        .Event("onStayCollision", &ColliderEvents::onStayCollision)
        .Event("onExitCollision", &ColliderEvents::onExitCollision)
        .Event("onEnterTrigger", &ColliderEvents::onEnterTrigger)
        .Event("onStayTrigger", &ColliderEvents::onStayTrigger)
        .Event("onExitTrigger", &ColliderEvents::onExitTrigger);
}

engine::Collider* ColliderEvents::AttachedCollider() {
    // The relays do not depend on this cache; it serves callers of AttachedCollider, who get null
    // while the object has no collider.
    if (!_collider) _collider = GetComponent<engine::Collider>();
    return _collider.Get();
}

void ColliderEvents::OnCollisionEnter(const engine::Collision& collision) {
    onEnterCollision.Invoke(collision);
}
void ColliderEvents::OnCollisionStay(const engine::Collision& collision) {
    onStayCollision.Invoke(collision);
}
void ColliderEvents::OnCollisionExit(const engine::Collision& collision) {
    onExitCollision.Invoke(collision);
}
void ColliderEvents::OnTriggerEnter(engine::Collider& other) {
    onEnterTrigger.Invoke(&other);
}
void ColliderEvents::OnTriggerStay(engine::Collider& other) {
    onStayTrigger.Invoke(&other);
}
void ColliderEvents::OnTriggerExit(engine::Collider& other) {
    onExitTrigger.Invoke(&other);
}
