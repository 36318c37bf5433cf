#include "engine/ui/Button.h"

namespace engine {

void Button::Bind(ClassBuilder<Button>& b) {
    b.Event("onClick", &Button::onClick).Handler("Press", &Button::Press);
}

void Button::Press() {
    if (!IsInteractable()) return;
    // The holder may hand the event over while it runs; keep this one alive.
    std::shared_ptr<ButtonClickedEvent> event = onClick;
    if (event) event->Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace engine
