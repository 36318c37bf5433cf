/*
 * Swaps the default blend time of the camera brain for its own value on enable and can put the old
 * one back on disable. The brain found on enable is kept, so the disable acts on that same one.
 */
#include "game/player/CameraBrainOverride.h"

#include "engine/core/World.h"
#include "game/player/PlayerHub.h"

void CameraBrainOverride::Bind(engine::ClassBuilder<CameraBrainOverride>& b) {
    b.Field("blendTime", &CameraBrainOverride::blendTime)
        .Field("revertOnDisable", &CameraBrainOverride::revertOnDisable);
}

void CameraBrainOverride::OnEnable() {
    cameraBrain = nullptr;
    if (engine::Ref<PlayerHub> hub = PlayerHub::Instance())
        if (engine::Ref<engine::Camera> cam = hub->Cam()) cameraBrain = cam->GetComponent<engine::CameraBrain>();
    if (!cameraBrain) cameraBrain = engine::FindFirstObjectOfType<engine::CameraBrain>();
    if (!cameraBrain) return;  // a scene without a brain has no blends to change
    // Read before the overwrite below, or a later revert would only restore blendTime.
    initialTime = cameraBrain->defaultBlend.time;
    cameraBrain->defaultBlend.time = blendTime;
}

void CameraBrainOverride::OnDisable() {
    if (revertOnDisable && cameraBrain) cameraBrain->defaultBlend.time = initialTime;
}
