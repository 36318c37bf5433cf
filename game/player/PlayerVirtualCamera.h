#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/Transform.h"

// The scene's player follow camera. Only what the organisers use is here so
// far; until the follow-camera work lands no scene holds one, so Instance()
// reads none.
class PlayerVirtualCamera : public engine::Component {
    ENGINE_COMPONENT(PlayerVirtualCamera, engine::Component)

public:
    static engine::Ref<PlayerVirtualCamera> Instance() { return engine::SceneInstance<PlayerVirtualCamera>::Get(); }

    // Follow and look at the same transform.
    void SetTarget(engine::Transform* /*value*/) {}
};
