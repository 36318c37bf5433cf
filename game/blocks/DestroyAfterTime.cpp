/*
 * Removes objects from the world in two independent ways: a delayed removal requested at start,
 * and an immediate request for each contact wired to the listener.
 */
#include "game/blocks/DestroyAfterTime.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

void DestroyAfterTime::Bind(engine::ClassBuilder<DestroyAfterTime>& b) {
    // The listener is overloaded, so the cast is needed to choose the collider form for the bound
    // name.
    b.Field("timeToWait", &DestroyAfterTime::timeToWait)
        .Field("objectToDestroy", &DestroyAfterTime::objectToDestroy)
        .Handler("Listener_DestroyObject",
                 static_cast<void (DestroyAfterTime::*)(engine::Collider*)>(&DestroyAfterTime::Listener_DestroyObject));
}

void DestroyAfterTime::Start() {
    // The target is chosen once; a reference assigned after Start does not redirect the removal.
    engine::GameObject* target = objectToDestroy ? objectToDestroy.Get() : gameObject();
    engine::World::Require().Destroy(target, timeToWait);
}

void DestroyAfterTime::Listener_DestroyObject(engine::Collider* other) {
    if (!other) return;
    engine::Rigidbody* body = other->AttachedRigidbody();
    engine::World::Require().Destroy(body ? body->gameObject() : other->gameObject());
}

void DestroyAfterTime::Listener_DestroyObject(const engine::Collision& collision) {
    if (engine::GameObject* g = collision.gameObject()) engine::World::Require().Destroy(g);
}
