#include "game/menus/SpecialUIButton.h"

#include "engine/core/Log.h"

void SpecialUIButton::Bind(engine::ClassBuilder<SpecialUIButton>& b) {
    b.Event("onPointerDown", &SpecialUIButton::onPointerDown).Event("onPointerUp", &SpecialUIButton::onPointerUp);
}

// Logged rather than thrown, so a stray press never disturbs the frame.
void SpecialUIButton::OnPointerDown(engine::PointerEventData&) {
    engine::Log::Error("SpecialUIButton: pressing is not implemented.", this);
}

void SpecialUIButton::OnPointerUp(engine::PointerEventData&) {
    engine::Log::Error("SpecialUIButton: releasing is not implemented.", this);
}
