#pragma once

#include "engine/core/Component.h"

// Shows or hides the movement stick while enabled; disabling restores nothing.
class GamePlayHudOverride : public engine::Component {
    ENGINE_COMPONENT(GamePlayHudOverride, engine::Component)

public:
    static void Bind(engine::ClassBuilder<GamePlayHudOverride>& b);

    bool needJoyStick = true;

protected:
    void OnEnable() override;
};
