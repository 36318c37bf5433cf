/*
 * Steps a label through a list of texts: Start shows the entry at currentIndex, then Update adds
 * up unscaled time until that entry's delay has passed and shows the next.
 */
#include "game/flow/TextChanger.h"

#include "engine/core/Time.h"

void TextChanger::Bind(engine::ClassBuilder<TextChanger>& b) {
    b.Field("texts", &TextChanger::texts).Field("loop", &TextChanger::loop).Field("textComponent", &TextChanger::textComponent);
}

void TextChanger::Start() {
    if (texts.empty()) {
        engine::Log::Error("TextChanger has no texts to show.", this);
        return;
    }
    UpdateText(texts[static_cast<std::size_t>(currentIndex)].text);
}

void TextChanger::Update() {
    if (texts.empty()) return;
    const bool last = currentIndex + 1 >= static_cast<int>(texts.size());
    // Without loop the sequence rests on its last entry.
    if (last && !loop) return;
    currentTime += engine::Time::UnscaledDeltaTime();
    if (currentTime < texts[static_cast<std::size_t>(currentIndex)].delay) return;
    // With three texts and loop on, index 2 goes back to 0. Time beyond the delay is dropped, so
    // at most one entry passes per frame.
    currentIndex = last ? 0 : currentIndex + 1;
    currentTime = 0.0f;
    UpdateText(texts[static_cast<std::size_t>(currentIndex)].text);
}

void TextChanger::UpdateText(const std::string& text) {
    if (textComponent) textComponent->SetText(text);
}
