#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <functional>

// An integer count between 0 and a maximum, shown on a label. A counter
// without a label of its own shows on the HUD's score label once the HUD is
// up, through the play events.
class Counter : public engine::Component {
    ENGINE_COMPONENT(Counter, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Counter>& b);

    int Count() const { return count; }
    void SetCount(int value);
    int MaxCount() const { return maxCount; }
    // Rewrites the maximum label; the count is left as it is.
    void SetMaxCount(int value);

    void Listener_AddCount();
    void Listener_DeductCount();

    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::Text> maxCountText;
    bool reverseCount = false;  // the label shows what remains
    bool autoUpdateMaxCount = true;
    int count = 0;
    int maxCount = 0;
    bool showCrrScoreText = true;
    engine::BindableEvent<int> onCountChanged;
    engine::BindableEvent<> onCountBecomesZero;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ExecuteAfterCondition(std::function<bool()> condition, std::function<void()> action);

    bool onHudScore_ = false;  // shown on the HUD's score label since the HUD was first up
};
