#pragma once

#include "engine/core/Component.h"

// Keeps the follow camera from recentering while a finger is on the
// camera-look area, and lets it recenter again once the finger is lifted
// (when recentering is allowed at all).
class PlayerCameraRecenterOrganizer : public engine::Component {
    ENGINE_COMPONENT(PlayerCameraRecenterOrganizer, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PlayerCameraRecenterOrganizer>& b);

    void Listener_UpdateRecenter(bool pointerDown);
};
