#include "game/blocks/Timer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/blocks/HudBinding.h"
#include "engine/ui/TextUtility.h"
#include "game/play/GameManager.h"

void Timer::Bind(engine::ClassBuilder<Timer>& b) {
    b.Field("initialTime", &Timer::initialTime)
        .Event("onTimerOver", &Timer::onTimerOver)
        .Field("timerText", &Timer::timerText)
        .Field("showTimer", &Timer::showTimer)
        .Handler("SetStartTimer", &Timer::SetStartTimer)
        .Handler("Listener_AddSeconds", &Timer::Listener_AddSeconds);
}

void Timer::OnEnable() {
    // The first test runs inside this call, so with the HUD up the label is
    // bound before the start time is written to it below.
    StartCoroutine(ExecuteAfterCondition([this] { return HudBinding::Ready(*this); },
                                         [this] {
                                             timerText = GameManager::Instance()->HudMenu()->TimerText();
                                             if (engine::Text* label = timerText.Get())
                                                 label->gameObject()->SetActive(showTimer);
                                             startTime = engine::Time::GetTime();
                                         }));
    SetCrrTime(initialTime);
    timeOverCalled = false;
}

void Timer::OnDisable() {
    if (engine::Text* label = timerText.Get()) label->gameObject()->SetActive(false);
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
    engine::Text* label = timerText.Get();
    if (value > crrTime && label)
        if (auto* animator = label->GetComponent<engine::Animator>()) animator->SetTrigger("AddSeconds");
    crrTime = value;
    if (label) {
        label->SetText(engine::FormatWholeNumber(crrTime, 2));
        label->SetColor(crrTime > 10.0f ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1));
    }
}

float Timer::TotalTime() const {
    return startTime < 0.0f ? 0.0f : engine::Time::GetTime() - startTime;
}

void Timer::Listener_AddSeconds(float sec) {
    SetCrrTime(crrTime + sec);
}
