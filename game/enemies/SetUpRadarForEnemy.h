#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/blocks/ColliderEvents.h"

// Hands the enemies a spawner creates, of whichever mover, one radar volume
// shared by all of them.
class SetUpRadarForEnemy : public engine::Component {
    ENGINE_COMPONENT(SetUpRadarForEnemy, engine::Component)

public:
    static void Bind(engine::ClassBuilder<SetUpRadarForEnemy>& b);

    // Objects without a roamer are left alone.
    void Listener_SetupRadar(engine::GameObject* createdObject);

    engine::Ref<ColliderEvents> colliderEvents;
};
