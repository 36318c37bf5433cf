/*
 * Passes the enable and disable hooks on as two events without arguments, registered by name in
 * Bind.
 */
#include "game/blocks/MonoEvents.h"

void MonoEvents::Bind(engine::ClassBuilder<MonoEvents>& b) {
    b.Event("onActivated", &MonoEvents::onActivated).Event("onDeactivated", &MonoEvents::onDeactivated);
}

void MonoEvents::OnEnable() {
    onActivated.Invoke();
}

void MonoEvents::OnDisable() {
    onDeactivated.Invoke();
}
