#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/TextUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Line {
    std::size_t begin = 0, end = 0;  // glyphs of the paragraph
    float width = 0.0f;              // pixels, without the spaces it ends with
};

// Greedy breaking of one shaped paragraph into lines no wider than maxWidth
// pixels (no limit when maxWidth is negative). Appends to `lines` until
// `maxLines` are there.
void BreakLines(const std::vector<Font::ShapedGlyph>& glyphs, const std::u32string& chars, float maxWidth,
                std::size_t maxLines, std::vector<Line>& lines) {
    auto isSpace = [&](std::size_t g) { return IsWhiteSpace(chars[glyphs[g].cluster]); };
    std::size_t begin = 0;
    while (lines.size() < maxLines) {
        float pen = 0.0f, widthAtBreak = 0.0f, inkWidth = 0.0f;
        std::size_t breakAt = begin;  // the first glyph of the next line after the last break chance
        std::size_t g = begin;
        for (; g < glyphs.size(); ++g) {
            const float next = pen + glyphs[g].advance;
            if (maxWidth >= 0.0f && g > begin && !isSpace(g) && next > maxWidth) break;
            pen = next;
            if (!isSpace(g)) inkWidth = pen;
            if (isSpace(g)) {
                breakAt = g + 1;
                widthAtBreak = inkWidth;
            }
        }
        if (g >= glyphs.size()) {
            lines.push_back({begin, g, inkWidth});
            return;
        }
        if (breakAt > begin) {
            lines.push_back({begin, breakAt, widthAtBreak});
            begin = breakAt;
        } else {
            lines.push_back({begin, g, inkWidth});  // one word wider than the line: broken inside it
            begin = g;
        }
    }
}

TextLayout LayOutOnce(Font& font, std::string_view text, const TextLayoutSettings& s) {
    TextLayout out;
    const float fontSize = std::max(s.fontSize, 0.0f);
    const float ppu = s.pixelsPerUnit > 0.0f && std::isfinite(s.pixelsPerUnit) ? s.pixelsPerUnit : 1.0f;
    const int px = Font::ClampPixelSize(static_cast<int>(std::lround(std::min(fontSize * ppu, 1e6f))));
    const float unit = fontSize > 0.0f ? fontSize / static_cast<float>(px) : 0.0f;  // text units per pixel
    const Font::LineMetrics m = font.Metrics(px);
    const float spacing = std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.0f;
    const float step = m.lineHeight * spacing;  // pixels, baseline to baseline
    const float boxWidth = unit > 0.0f ? s.rect.width / unit : 0.0f;
    const float boxHeight = unit > 0.0f ? s.rect.height / unit : 0.0f;
    const float maxWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(boxWidth, 0.0f) : -1.0f;
    std::size_t maxLines = static_cast<std::size_t>(-1);
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        const float fits = step > 0.0f ? std::floor((boxHeight - (m.ascender - m.descender)) / step) + 1.0f : 1.0f;
        maxLines = static_cast<std::size_t>(std::clamp(fits, 1.0f, 1e9f));
    }
    out.atlasGeneration = font.Atlas().Generation();

    // Lines of every paragraph, each line keeping the shaped glyphs it came from.
    struct Paragraph {
        std::u32string chars;
        std::vector<Font::ShapedGlyph> glyphs;
    };
    std::vector<Paragraph> paragraphs;
    std::vector<std::pair<std::size_t, Line>> lines;  // paragraph, line
    const std::u32string all = Utf8Decode(text);
    std::vector<Line> broken;
    for (std::size_t start = 0; start <= all.size() && lines.size() < maxLines;) {
        std::size_t stop = all.find(U'\n', start);
        if (stop == std::u32string::npos) stop = all.size();
        Paragraph p;
        p.chars.assign(all, start, stop - start);
        if (!p.chars.empty() && p.chars.back() == U'\r') p.chars.pop_back();
        // Control characters have no glyph to show: tabs and the like read as spaces.
        for (char32_t& c : p.chars)
            if (c < 0x20 || c == 0x7F) c = U' ';
        font.Shape(p.chars, px, p.glyphs);
        for (const auto& g : p.glyphs)
            if (g.glyph == 0) font.NoteMissing(p.chars[g.cluster]);
        broken.clear();
        BreakLines(p.glyphs, p.chars, maxWidth, maxLines - lines.size(), broken);
        for (const Line& l : broken) lines.emplace_back(paragraphs.size(), l);
        paragraphs.push_back(std::move(p));
        start = stop + 1;
    }
    out.lineCount = static_cast<int>(lines.size());

    // Top of the first line's ascent, in pixels from the rectangle's bottom.
    const float blockHeight = (m.ascender - m.descender) + step * static_cast<float>(std::max<std::size_t>(lines.size(), 1) - 1);
    const int row = static_cast<int>(s.alignment) / 3, column = static_cast<int>(s.alignment) % 3;
    const float top = row == 0 ? boxHeight : row == 1 ? (boxHeight + blockHeight) * 0.5f : blockHeight;
    auto lineLeft = [&](float width) {
        return column == 0 ? 0.0f : column == 1 ? (boxWidth - width) * 0.5f : boxWidth - width;
    };
    auto toUnits = [&](float x, float y) { return glm::vec2(s.rect.x + x * unit, s.rect.y + y * unit); };

    float penX = lineLeft(0.0f), baseline = top - m.ascender;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [pi, line] = lines[i];
        const Paragraph& p = paragraphs[pi];
        baseline = top - m.ascender - step * static_cast<float>(i);
        penX = lineLeft(line.width);
        for (std::size_t g = line.begin; g < line.end; ++g) {
            const Font::ShapedGlyph& sg = p.glyphs[g];
            const Font::GlyphImage& img = font.Glyph(sg.glyph, px);
            if (!img.blank) {
                const float x0 = penX + sg.offsetX + static_cast<float>(img.left);
                const float y1 = baseline + sg.offsetY + static_cast<float>(img.top);
                GlyphQuad q;
                const glm::vec2 lo = toUnits(x0, y1 - static_cast<float>(img.slot.height));
                q.rect = Rect(lo.x, lo.y, static_cast<float>(img.slot.width) * unit,
                              static_cast<float>(img.slot.height) * unit);
                q.atlasX = static_cast<float>(img.slot.x);
                q.atlasY = static_cast<float>(img.slot.y);
                q.atlasWidth = static_cast<float>(img.slot.width);
                q.atlasHeight = static_cast<float>(img.slot.height);
                out.quads.push_back(q);
            }
            penX += sg.advance;
        }
        out.glyphCount += line.end - line.begin;
    }
    out.caret = toUnits(penX, baseline + m.descender);
    out.caretHeight = (m.ascender - m.descender) * unit;
    return out;
}

}  // namespace

TextLayout LayOutText(Font& font, std::string_view text, const TextLayoutSettings& settings) {
    TextLayout out = LayOutOnce(font, text, settings);
    // The atlas filled up and was emptied part way: the quads from before
    // point at pictures that are gone, so lay out once more into the fresh atlas.
    if (font.Atlas().Generation() != out.atlasGeneration) out = LayOutOnce(font, text, settings);
    out.atlasGeneration = font.Atlas().Generation();
    return out;
}

}  // namespace engine
