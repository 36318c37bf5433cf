#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rig/CameraBrain.h"

// Changes the gameplay camera brain's default blend time while enabled
// (a slower or quicker move between virtual cameras for part of a scene).
class CameraBrainOverride : public engine::Component {
    ENGINE_COMPONENT(CameraBrainOverride, engine::Component)

public:
    static void Bind(engine::ClassBuilder<CameraBrainOverride>& b);

    float initialTime = 0.0f;  // seconds: the brain's blend time found when enabled
    engine::Ref<engine::CameraBrain> cameraBrain;
    float blendTime = 2.0f;  // seconds, 0 for a cut
    bool revertOnDisable = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
