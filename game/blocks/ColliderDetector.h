#pragma once

#include <string>
#include <vector>

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

// Relays the trigger and collision callbacks of its object whose other object
// carries one of the listed tags (exact, case-sensitive); an empty list lets
// nothing through.
class ColliderDetector : public engine::Component {
    ENGINE_COMPONENT(ColliderDetector, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ColliderDetector>& b);

    // The collider on this object, looked up on first use and again once the
    // cached one is gone; the set replaces the cache.
    engine::Collider* Collider();
    void SetCollider(engine::Collider* collider) { _collider = collider; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::vector<std::string> tagsToDetect;
    engine::BindableEvent<const engine::Collision&> onEnterCollision;
    engine::BindableEvent<const engine::Collision&> onStayCollision;
    engine::BindableEvent<const engine::Collision&> onExitCollision;
    engine::BindableEvent<engine::Collider*> onEnterTrigger;
    engine::BindableEvent<engine::Collider*> onStayTrigger;
    engine::BindableEvent<engine::Collider*> onExitTrigger;

private:
    bool Detects(const engine::GameObject* other) const;

    engine::Ref<engine::Collider> _collider;
};
