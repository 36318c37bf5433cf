#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/blocks/Counter.h"
#include "game/blocks/Timer.h"

// What the results screen reads of a mini-game: its score and how long it
// was played. Sits beside the mini-game objective on its template.
class MiniGameData : public engine::Component {
    ENGINE_COMPONENT(MiniGameData, engine::Component)

public:
    static void Bind(engine::ClassBuilder<MiniGameData>& b);

    // The counter's count; 0 without a counter.
    int Score() const;
    // Scaled seconds since the timer bound itself to the HUD; 0 without a
    // timer or before it bound.
    float TotalTime() const;

    engine::Ref<Timer> timer;
    engine::Ref<Counter> counter;
};
