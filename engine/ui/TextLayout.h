#pragma once

#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Font;

// What a text's layout depends on besides its string and font.
struct TextLayoutSettings {
    Rect rect;                 // the text's rectangle, in its own units
    float fontSize = 36.0f;    // those units
    float pixelsPerUnit = 1.0f;  // screen pixels per unit: the glyphs are rasterised that sharp
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    bool operator==(const TextLayoutSettings&) const = default;
};

// One glyph to draw: where, in the text's units, and which pixels of the
// font's atlas (pixel coordinates from the atlas's top-left, which stay put
// while the atlas grows; divide by its size for texture coordinates).
struct GlyphQuad {
    Rect rect;
    float atlasX = 0.0f, atlasY = 0.0f, atlasWidth = 0.0f, atlasHeight = 0.0f;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
    std::size_t glyphCount = 0;  // shaped glyphs laid out, drawn or blank
    // Where a caret after the last character goes: its left edge, bottom and height.
    glm::vec2 caret{0.0f};
    float caretHeight = 0.0f;
    // The atlas generation the quads point into.
    std::uint64_t atlasGeneration = 0;
};

// Shapes and places UTF-8 text: paragraphs at line feeds, lines broken at
// spaces (or between characters inside a word wider than the line) when
// wrapping, aligned in the rectangle. With truncation the work stops at the
// last line that fits, so a long text costs what its rectangle shows.
TextLayout LayOutText(Font& font, std::string_view text, const TextLayoutSettings& settings);

}  // namespace engine
