#include "game/blocks/WaitThenExecute.h"

void WaitThenExecute::Bind(engine::ClassBuilder<WaitThenExecute>& b) {
    b.Field("waitTime", &WaitThenExecute::waitTime)
        .Event("toExecute", &WaitThenExecute::toExecute)
        .Field("realTime", &WaitThenExecute::realTime);
}

void WaitThenExecute::OnEnable() {
    if (currentCoroutine.IsRunning()) StopCoroutine(currentCoroutine);
    currentCoroutine = StartCoroutine(WaitAndExecute());
}

engine::Routine WaitThenExecute::WaitAndExecute() {
    // A timed wait of nothing would end in the routine phase of the frame that
    // enabled it; the event belongs to the next frame.
    if (waitTime <= 0.0f) {
        co_await engine::WaitForFrame{};
    } else if (realTime) {
        auto wait = engine::WaitForSecondsRealtime{waitTime};
        co_await wait;
    } else {
        auto wait = engine::WaitForSeconds{waitTime};
        co_await wait;
    }
    toExecute.Invoke();
}
