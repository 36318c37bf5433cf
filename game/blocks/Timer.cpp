#include "game/blocks/Timer.h"

#include "engine/core/Time.h"
#include "game/blocks/HudBinding.h"
#include "game/flow/PlayEvents.h"

void Timer::Bind(engine::ClassBuilder<Timer>& b) {
    b.Field("initialTime", &Timer::initialTime)
        .Event("onTimerOver", &Timer::onTimerOver)
        .Field("showTimer", &Timer::showTimer)
        .Handler("SetStartTimer", &Timer::SetStartTimer)
        .Handler("Listener_AddSeconds", &Timer::Listener_AddSeconds);
}

void Timer::OnEnable() {
    // The first test runs inside this call, so with the HUD up the label is
    // taken before the start time is shown on it below.
    StartCoroutine(ExecuteAfterCondition([this] { return HudBinding::Ready(*this); },
                                         [this] {
                                             onHud_ = true;
                                             PlayEvents::Raise(&PlayEvents::timeShown, showTimer);
                                             startTime = engine::Time::GetTime();
                                         }));
    SetCrrTime(initialTime);
    timeOverCalled = false;
}

void Timer::OnDisable() {
    if (onHud_) PlayEvents::Raise(&PlayEvents::timeShown, false);
}

engine::Routine Timer::ExecuteAfterCondition(std::function<bool()> condition, std::function<void()> action) {
    while (!condition()) co_await engine::WaitForFrame{};
    action();
}

void Timer::Update() {
    if (!startTimer || timeOverCalled) return;
    SetCrrTime(crrTime - engine::Time::DeltaTime());
    if (crrTime <= 0.0f) {
        // Latched before raising, so a listener that adds seconds does not
        // restart the count-down.
        timeOverCalled = true;
        onTimerOver.Invoke();
    }
}

void Timer::SetCrrTime(float value) {
    const bool added = value > crrTime;
    crrTime = value;
    if (onHud_) PlayEvents::Raise(&PlayEvents::timeChanged, PlayEvents::Countdown{crrTime, added});
}

float Timer::TotalTime() const {
    return startTime < 0.0f ? 0.0f : engine::Time::GetTime() - startTime;
}

void Timer::Listener_AddSeconds(float sec) {
    SetCrrTime(crrTime + sec);
}
