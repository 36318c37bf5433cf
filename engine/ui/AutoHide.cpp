/*
 * Each enabling starts a coroutine that picks its clock once, waits, and then deactivates the
 * whole object rather than this component alone.
 */
#include "engine/ui/AutoHide.h"

#include "engine/core/GameObject.h"

namespace engine {

void AutoHide::Bind(ClassBuilder<AutoHide>& b) {
    b.Field("seconds", &AutoHide::seconds).Field("realTime", &AutoHide::realTime);
}

void AutoHide::OnEnable() {
    StartCoroutine(HideLater());
}

Routine AutoHide::HideLater() {
    if (realTime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    gameObject()->SetActive(false);
}

}  // namespace engine
