#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// A text label floating in the scene, headless: its text, sizes and colour.
//
// Scene data: "text", "characterSize" (metres per font unit), "fontSize", "color".
class TextMesh final : public Component {
    ENGINE_COMPONENT(TextMesh, Component)

public:
    static void Bind(ClassBuilder<TextMesh>& b);
    // Whether each change of text is a debug log line (for --verbose).
    static void SetLogChanges(bool on);

    const std::string& Text() const { return text; }
    void SetText(const std::string& value);
    float CharacterSize() const { return characterSize; }
    void SetCharacterSize(float value) { characterSize = value; }
    int FontSize() const { return fontSize; }
    void SetFontSize(int value) { fontSize = value; }
    engine::Color GetColor() const { return color; }
    void SetColor(const engine::Color& value) { color = value; }

    std::string text;
    float characterSize = 1.0f;
    int fontSize = 0;
    engine::Color color = engine::Color::White();
};

}  // namespace engine
