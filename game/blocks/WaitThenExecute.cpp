/*
 * Raises an event a set time after each enabling, with one coroutine doing the waiting.
 */
#include "game/blocks/WaitThenExecute.h"

void WaitThenExecute::Bind(engine::ClassBuilder<WaitThenExecute>& b) {
    b.Field("waitTime", &WaitThenExecute::waitTime)
        .Event("toExecute", &WaitThenExecute::toExecute)
        .Field("realTime", &WaitThenExecute::realTime);
}

void WaitThenExecute::OnEnable() {
    // Disabling the component leaves the old wait running, so without this stop a quick off and on
    // would raise toExecute twice.
    if (currentCoroutine.IsRunning()) StopCoroutine(currentCoroutine);
    currentCoroutine = StartCoroutine(WaitAndExecute());
}

engine::Routine WaitThenExecute::WaitAndExecute() {
    // A wait of nothing ends in the next frame, as every timed wait does.
    if (realTime) {
        auto wait = engine::WaitForSecondsRealtime{waitTime};
        co_await wait;
    } else {
        auto wait = engine::WaitForSeconds{waitTime};
        co_await wait;
    }
    toExecute.Invoke();
}
