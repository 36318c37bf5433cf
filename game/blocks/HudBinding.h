#pragma once

#include "engine/core/Component.h"

// The wait the counters and timers share before they show on the HUD's
// labels (through the play events; the HUD writes its own labels).
struct HudBinding {
    // True once the scene's hub has the HUD screen. A scene without a hub
    // will never have one: that ends the wait with an error (thrown, so the
    // routine ends and the loop logs it against `who`).
    static bool Ready(const engine::Component& who);
};
