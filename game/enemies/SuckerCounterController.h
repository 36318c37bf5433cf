#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/blocks/Counter.h"

// Couples the vacuum's charge count with its capture volume (off while
// full) and the HUD's shooter button (shown while charges remain).
class SuckerCounterController : public engine::Component {
    ENGINE_COMPONENT(SuckerCounterController, engine::Component)

public:
    static void Bind(engine::ClassBuilder<SuckerCounterController>& b);

    void Listener_UpdateSucker(int currentCount);

    engine::Ref<engine::GameObject> suckerCollider;
    engine::Ref<Counter> counter;
};
