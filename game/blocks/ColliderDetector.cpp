/*
 * Filters physics contacts by the tag of the other object and passes the matching ones on as
 * bindable events. Each callback asks Detects first and then invokes the event of its own phase.
 * No contact is remembered between calls, so an exit is judged by the tag the object has at that
 * moment, not by the one it entered with.
 */
#include "game/blocks/ColliderDetector.h"

#include <algorithm>

#include "engine/core/GameObject.h"

void ColliderDetector::Bind(engine::ClassBuilder<ColliderDetector>& b) {
    b.Field("tagsToDetect", &ColliderDetector::tagsToDetect)
        .Event("onEnterCollision", &ColliderDetector::onEnterCollision)
        .Event("onStayCollision", &ColliderDetector::onStayCollision)
        .Event("onExitCollision", &ColliderDetector::onExitCollision)
        .Event("onEnterTrigger", &ColliderDetector::onEnterTrigger)
        .Event("onStayTrigger", &ColliderDetector::onStayTrigger)
        .Event("onExitTrigger", &ColliderDetector::onExitTrigger);
}

engine::Collider* ColliderDetector::Collider() {
    // With no collider on the object the cache stays empty, so the lookup runs again on the next
    // call and the caller gets null.
    if (!_collider) _collider = GetComponent<engine::Collider>();
    return _collider.Get();
}

bool ColliderDetector::Detects(const engine::GameObject* other) const {
    return other && std::find(tagsToDetect.begin(), tagsToDetect.end(), other->Tag()) != tagsToDetect.end();
}

void ColliderDetector::OnCollisionEnter(const engine::Collision& collision) {
    if (Detects(collision.gameObject())) onEnterCollision.Invoke(collision);
}
void ColliderDetector::OnCollisionStay(const engine::Collision& collision) {
    if (Detects(collision.gameObject())) onStayCollision.Invoke(collision);
}
void ColliderDetector::OnCollisionExit(const engine::Collision& collision) {
    if (Detects(collision.gameObject())) onExitCollision.Invoke(collision);
}
void ColliderDetector::OnTriggerEnter(engine::Collider& other) {
    // The trigger events carry a pointer to the other object's collider, while the collision
    // events carry the whole Collision by reference.
    if (Detects(other.gameObject())) onEnterTrigger.Invoke(&other);
}
void ColliderDetector::OnTriggerStay(engine::Collider& other) {
    if (Detects(other.gameObject())) onStayTrigger.Invoke(&other);
}
void ColliderDetector::OnTriggerExit(engine::Collider& other) {
    if (Detects(other.gameObject())) onExitTrigger.Invoke(&other);
}
