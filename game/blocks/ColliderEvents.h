#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

// Relays every trigger and collision callback of its object as bindable
// events, so scene objects can be wired to contacts in the scene data alone.
class ColliderEvents : public engine::Component {
    ENGINE_COMPONENT(ColliderEvents, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ColliderEvents>& b);

    // The collider on this object, looked up on first use and again once the cached one is gone.
    engine::Collider* AttachedCollider();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::BindableEvent<const engine::Collision&> onEnterCollision;
    engine::BindableEvent<const engine::Collision&> onStayCollision;
    engine::BindableEvent<const engine::Collision&> onExitCollision;
    engine::BindableEvent<engine::Collider*> onEnterTrigger;
    engine::BindableEvent<engine::Collider*> onStayTrigger;
    engine::BindableEvent<engine::Collider*> onExitTrigger;

private:
    engine::Ref<engine::Collider> _collider;
};
