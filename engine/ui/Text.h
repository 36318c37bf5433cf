#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {

// A text label on a canvas.
class Text : public Component {
    ENGINE_COMPONENT(Text, Component)

public:
    static void Bind(ClassBuilder<Text>& b);

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }
    const engine::Color& GetColor() const { return color; }
    void SetColor(const engine::Color& c) { color = c; }

    std::string text;
    engine::Color color = engine::Color::Black();
};

}  // namespace engine
