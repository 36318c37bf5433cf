#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

// A press-and-release button whose behaviour was never written: its press
// and release only report that, and its two events are never raised.
class SpecialUIButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
    ENGINE_COMPONENT(SpecialUIButton, engine::Component)

public:
    static void Bind(engine::ClassBuilder<SpecialUIButton>& b);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    engine::BindableEvent<> onPointerDown;
    engine::BindableEvent<> onPointerUp;
};
