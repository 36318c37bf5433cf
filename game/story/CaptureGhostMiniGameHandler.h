#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/blocks/Counter.h"
#include "game/blocks/Timer.h"

// Adds time to the ghost-capture mini-game's count-down at each capture; the
// bonus shrinks as captures add up (10, 8, 6, then 4 seconds).
class CaptureGhostMiniGameHandler : public engine::Component {
    ENGINE_COMPONENT(CaptureGhostMiniGameHandler, engine::Component)

public:
    static void Bind(engine::ClassBuilder<CaptureGhostMiniGameHandler>& b);

    // Seconds added for a capture count of n.
    static float Bonus(int n);

    void Listener_UpdateDifficulty();

    engine::Ref<Counter> killCounter;
    engine::Ref<Timer> gameTimer;
};
