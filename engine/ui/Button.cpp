#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
bool g_logClicks = false;
}  // namespace

void Button::SetLogClicks(bool on) { g_logClicks = on; }

void Button::Bind(ClassBuilder<Button>& b) {
    b.Event("onClick", &Button::onClick).Handler("Press", &Button::Press);
}

void Button::Press() {
    if (!IsInteractable()) return;
    // The holder may hand the event over while it runs; keep this one alive.
    std::shared_ptr<ButtonClickedEvent> event = onClick;
    if (g_logClicks)
        Log::Debug("Click on " + gameObject()->Path() + ": " +
                       std::to_string(event ? event->PersistentCallCount() + event->ListenerCount() : 0) + " handler(s)",
                   this);
    if (event) event->Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace engine
