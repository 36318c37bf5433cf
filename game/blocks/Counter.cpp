/*
 * Keeps a clamped count and reports its changes to events and to one display, either its own label
 * or the HUD score. Each change goes through SetCount, which clamps, raises the change event,
 * writes the display and then raises the zero event. The HUD is used only after the routine begun
 * in OnEnable has seen it ready and set onHudScore_; before that, a counter without a label
 * changes silently on screen.
 */
#include "game/blocks/Counter.h"

#include "engine/core/GameObject.h"
#include "game/blocks/HudBinding.h"
#include "engine/ui/TextUtility.h"
#include "game/flow/PlayEvents.h"

#include <limits>
#include <string>

void Counter::Bind(engine::ClassBuilder<Counter>& b) {
    b.Field("counterText", &Counter::counterText)
        .Field("maxCountText", &Counter::maxCountText)
        .Field("reverseCount", &Counter::reverseCount)
        .Field("autoUpdateMaxCount", &Counter::autoUpdateMaxCount)
        .Field("maxCount", &Counter::maxCount)
        .Field("showCrrScoreText", &Counter::showCrrScoreText)
        .Event("onCountChanged", &Counter::onCountChanged)
        .Event("onCountBecomesZero", &Counter::onCountBecomesZero)
        .Handler("Listener_AddCount", &Counter::Listener_AddCount)
        .Handler("Listener_DeductCount", &Counter::Listener_DeductCount)
        .Handler("SetCount", &Counter::SetCount)
        .Handler("SetMaxCount", &Counter::SetMaxCount);
}

void Counter::OnEnable() {
    SetMaxCount(maxCount);
    StartCoroutine(ExecuteAfterCondition([this] { return HudBinding::Ready(*this); },
                                         [this] {
                                             if (!counterText) {
                                                 onHudScore_ = true;
                                                 PlayEvents::Raise(&PlayEvents::scoreShown, showCrrScoreText);
                                             } else if (engine::Text* label = counterText.Get()) {
                                                 label->gameObject()->SetActive(showCrrScoreText);
                                             }
                                         }));
}

void Counter::OnDisable() {
    // A counter disabled before the HUD was ready has onHudScore_ still false, so it hides nothing
    // there.
    if (engine::Text* label = counterText.Get())
        label->gameObject()->SetActive(false);
    else if (onHudScore_)
        PlayEvents::Raise(&PlayEvents::scoreShown, false);
}

// Both functions are taken by value so that they live in the routine across its waits. A condition
// that throws ends the routine, and the action does not run.
engine::Routine Counter::ExecuteAfterCondition(std::function<bool()> condition, std::function<void()> action) {
    while (!condition()) co_await engine::WaitForFrame{};
    action();
}

void Counter::SetCount(int value) {
    if (value == count) return;  // the requested value, before clamping
    count = value;
    // Must come before the clamp: with a maximum of 5, a request for 8 raises the maximum to 8 and
    // is kept, while without the automatic update it is stored as 5.
    if (autoUpdateMaxCount && maxCount < value) SetMaxCount(value);
    if (count > maxCount) count = maxCount;
    // The lower bound comes last, so a negative maximum still leaves the count at 0.
    if (count < 0) count = 0;
    onCountChanged.Invoke(count);
    // Read after the event, so a handler that set the count again is reflected here. In reverse, a
    // count of 3 out of 10 shows 7.
    const long long shown = reverseCount ? static_cast<long long>(maxCount) - count : count;
    if (engine::Text* label = counterText.Get())
        label->SetText(engine::FormatWholeNumber(static_cast<double>(shown), 2));
    else if (onHudScore_)
        PlayEvents::Raise(&PlayEvents::scoreChanged, shown);
    // A maximum of 0 counts as none set and keeps this event quiet.
    if (count == 0 && maxCount != 0) onCountBecomesZero.Invoke();
}

void Counter::SetMaxCount(int value) {
    maxCount = value;
    if (engine::Text* label = maxCountText.Get()) label->SetText(std::to_string(maxCount));
}

void Counter::Listener_AddCount() {
    // The limit test keeps the addition from overflowing; the maximum itself is applied in
    // SetCount.
    if (count < std::numeric_limits<int>::max()) SetCount(count + 1);
}

void Counter::Listener_DeductCount() {
    if (count > std::numeric_limits<int>::min()) SetCount(count - 1);
}
