#pragma once

#include "engine/core/Serial.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class Font;

// Where a text's lines sit in its rectangle.
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
// Lines wider than the rectangle: broken between words (a word wider than
// the line between characters), or left to run out of it.
enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };
// Lines below the rectangle: left out (the first line always shows), or
// shown outside it.
enum class VerticalWrapMode : int { Truncate = 0, Overflow = 1 };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
                  {engine::TextAnchor::UpperCenter, "UpperCenter"}, {engine::TextAnchor::UpperRight, "UpperRight"},
                  {engine::TextAnchor::MiddleLeft, "MiddleLeft"}, {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
                  {engine::TextAnchor::MiddleRight, "MiddleRight"}, {engine::TextAnchor::LowerLeft, "LowerLeft"},
                  {engine::TextAnchor::LowerCenter, "LowerCenter"}, {engine::TextAnchor::LowerRight, "LowerRight"})
ENGINE_ENUM_NAMES(engine::HorizontalWrapMode, {engine::HorizontalWrapMode::Wrap, "Wrap"},
                  {engine::HorizontalWrapMode::Overflow, "Overflow"})
ENGINE_ENUM_NAMES(engine::VerticalWrapMode, {engine::VerticalWrapMode::Truncate, "Truncate"},
                  {engine::VerticalWrapMode::Overflow, "Overflow"})

namespace engine {

// A text label on a canvas. Without a font it is drawn in the user
// interface's default font.
class Text : public Graphic {
    ENGINE_COMPONENT(Text, Graphic)

public:
    static void Bind(ClassBuilder<Text>& b);

    Text() { color = Color::Black(); }

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 36;  // canvas units; sized for the 1080 x 1920 reference screen
    float lineSpacing = 1.0f;  // times the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

}  // namespace engine
