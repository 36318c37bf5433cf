#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"

#include <functional>

// A count-down in scaled seconds shown on the HUD's timer label (through the
// play events, once the HUD is up); raises
// onTimerOver once per enabling when it runs out. Paused play (time scale 0)
// freezes it.
class Timer : public engine::Component {
    ENGINE_COMPONENT(Timer, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Timer>& b);

    float CrrTime() const { return crrTime; }
    void SetCrrTime(float value);
    bool StartTimer() const { return startTimer; }
    void SetStartTimer(bool value) { startTimer = value; }
    // Scaled seconds since the timer bound to the HUD; 0 until it has.
    float TotalTime() const;

    void Listener_AddSeconds(float sec);

    float initialTime = 20.0f;  // seconds; where each enabling starts
    float crrTime = 0.0f;       // seconds left
    engine::BindableEvent<> onTimerOver;
    bool showTimer = true;
    bool timeOverCalled = false;
    float startTime = -1.0f;  // game time of the binding; below 0 until then

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine ExecuteAfterCondition(std::function<bool()> condition, std::function<void()> action);

    bool startTimer = false;
    bool onHud_ = false;  // shown on the HUD's timer label since the HUD was first up
};
