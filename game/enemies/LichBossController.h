#pragma once

#include "engine/core/Component.h"

// The boss. Only its presence in a scene is asked so far (the HUD shows the
// boss bar when there is one); the boss work fills it in.
class LichBossController : public engine::Component {
    ENGINE_COMPONENT(LichBossController, engine::Component)
};
