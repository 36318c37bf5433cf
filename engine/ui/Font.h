#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"
#include "engine/ui/GlyphAtlas.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// A font file for texts: shaping (code points to positioned glyphs) and
// glyph pictures rasterised on first use into the font's glyph atlas, one
// entry per glyph and pixel size. Content names fonts in the "fonts" group
// of an asset file: "Sans": {"file": "fonts/DejaVuSans.ttf"}.
//
// A character the font has no glyph for shapes to the font's missing-glyph
// mark (glyph 0) and is reported once per font and character.
class Font final : public Asset {
public:
    // The largest pixel size glyphs are rasterised at; larger texts are drawn
    // from glyphs of this size, scaled.
    static constexpr int kMaxPixelSize = 256;

    struct LineMetrics {
        float ascender = 0.0f;    // pixels above the baseline
        float descender = 0.0f;   // pixels below it (negative)
        float lineHeight = 0.0f;  // baseline to baseline
    };
    struct ShapedGlyph {
        std::uint32_t glyph = 0;
        std::uint32_t cluster = 0;  // index of the first code point it shows
        float advance = 0.0f;       // pixels
        float offsetX = 0.0f, offsetY = 0.0f;
    };
    struct GlyphImage {
        GlyphAtlas::Slot slot;
        int left = 0, top = 0;  // the picture's offset from the pen, pixels (top is up from the baseline)
        bool blank = true;      // nothing to draw (a space)
    };

    // Throws ContentError naming the file when it does not load as a font.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file);
    // The loader of the "fonts" kind.
    static std::shared_ptr<Asset> Load(const std::string& name, const Json& data, std::string& error);

    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::filesystem::path& File() const { return file_; }
    GlyphAtlas& Atlas() { return atlas_; }
    const GlyphAtlas& Atlas() const { return atlas_; }

    // Sizes are clamped to 1 to kMaxPixelSize.
    static int ClampPixelSize(int pixelSize);
    LineMetrics Metrics(int pixelSize);
    // Shapes one run of code points; appends to `out`.
    void Shape(std::u32string_view text, int pixelSize, std::vector<ShapedGlyph>& out);
    // The glyph's picture, rasterised into the atlas the first time.
    const GlyphImage& Glyph(std::uint32_t glyph, int pixelSize);
    // Writes the one warning for a character the font lacks.
    void NoteMissing(char32_t c);

    // Glyph pictures rasterised so far (for checks that nothing is redone).
    std::uint64_t RasterisedCount() const { return rasterised_; }

private:
    struct Library;
    Font() = default;
    void UseSize(int pixelSize);

    std::filesystem::path file_;
    std::unique_ptr<Library> lib_;
    int currentSize_ = 0;
    GlyphAtlas atlas_;
    std::unordered_map<std::uint64_t, GlyphImage> glyphs_;
    std::unordered_set<char32_t> warned_;
    std::uint64_t rasterised_ = 0;
};

}  // namespace engine
