#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

// Cycles a label through timed texts, in real time.
class TextChanger : public engine::Component {
    ENGINE_COMPONENT(TextChanger, engine::Component)

public:
    static void Bind(engine::ClassBuilder<TextChanger>& b);

    struct TextData {
        std::string text;
        float delay = 0.0f;  // seconds the entry stays before the next one

        template <class V>
        void Visit(V& v) {
            v("text", text);
            v("delay", delay);
        }
    };

    void Start() override;
    void Update() override;

    std::vector<TextData> texts;
    bool loop = false;
    engine::Ref<engine::Text> textComponent;
    int currentIndex = 0;
    float currentTime = 0.0f;  // real seconds since the shown entry appeared

private:
    void UpdateText(const std::string& text);
};
