/*
 * Runs a coroutine from Start that shows each number for a second, then invokes the completion
 * event.
 */
#include "game/flow/Starter.h"

#include "engine/core/GameObject.h"

#include <string>

void Starter::Bind(engine::ClassBuilder<Starter>& b) {
    b.Field("startFrom", &Starter::startFrom)
        .Field("counterText", &Starter::counterText)
        .Event("onCountComplete", &Starter::onCountComplete);
}

void Starter::Start() { StartCoroutine(StartCounter()); }

// With startFrom at 3 the event comes after three waits; at zero or below the loop is skipped and
// it comes without any.
engine::Routine Starter::StartCounter() {
    // Counted down from the number itself, so the lowest int cannot wrap.
    for (int shown = startFrom; shown > 0; --shown) {
        if (engine::Text* label = counterText.Get()) {
            label->SetText(std::to_string(shown));
            label->gameObject()->SetActive(true);
        }
        co_await engine::WaitForSeconds{1.0f};
        if (engine::Text* label = counterText.Get()) label->gameObject()->SetActive(false);
    }
    onCountComplete.Invoke();
}
