#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// Hands the hero's transform to whoever the scene data binds, once the scene starts.
class PlayerGetter : public engine::Component {
    ENGINE_COMPONENT(PlayerGetter, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PlayerGetter>& b);

    engine::BindableEvent<engine::Transform*> onRetrievePlayer;

protected:
    void Start() override;
};
