#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A text label on a canvas.
class Text : public Graphic {
    ENGINE_COMPONENT(Text, Graphic)

public:
    static void Bind(ClassBuilder<Text>& b);

    Text() { color = Color::Black(); }

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }

    std::string text;
};

}  // namespace engine
