#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Collision;
}  // namespace engine

// Destroys an object (none: its own) timeToWait seconds of game time after it
// starts, and whatever touches it when the scene data binds a contact to
// Listener_DestroyObject.
class DestroyAfterTime : public engine::Component {
    ENGINE_COMPONENT(DestroyAfterTime, engine::Component)

public:
    static void Bind(engine::ClassBuilder<DestroyAfterTime>& b);

    float timeToWait = 0.0f;  // scaled seconds
    engine::Ref<engine::GameObject> objectToDestroy;

    // The other side of a contact goes at the end of the frame: its body's
    // object, or the collider's own without a body. A collision event passes
    // the other collider to handlers bound by name.
    void Listener_DestroyObject(engine::Collider* other);
    void Listener_DestroyObject(const engine::Collision& collision);

    void Start() override;
};
