/*
 * Loads a font file into memory, shapes text with HarfBuzz and rasterises glyphs with FreeType
 * into the font's atlas. Both libraries share one face with a single current size, so measuring,
 * shaping and rasterising switch it through UseSize first. Shaping yields glyph indices, and each
 * index is then looked up as a picture cached by glyph and size. When the atlas resets, that cache
 * is emptied with it, since its slots no longer hold those pictures.
 */
#include "engine/ui/Font.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace engine {

// FreeType keeps the face's bytes for the face's life; HarfBuzz shapes over
// the same face.
struct Font::Library {
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    hb_buffer_t* buffer = nullptr;
    std::vector<unsigned char> bytes;

    // The face goes before its library, because FT_Done_FreeType also destroys faces still
    // attached to it. The null checks let a load that threw halfway unwind through here, and
    // `bytes` is destroyed after this body, so it outlives the face reading it.
    ~Library() {
        if (buffer) hb_buffer_destroy(buffer);
        if (hb) hb_font_destroy(hb);
        if (face) FT_Done_Face(face);
        if (ft) FT_Done_FreeType(ft);
    }
};

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
    std::shared_ptr<Font> font(new Font());
    font->file_ = file;
    auto lib = std::make_unique<Library>();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": the font file cannot be read");
    lib->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (FT_Init_FreeType(&lib->ft) != 0) throw ContentError(file.string() + ": the font library did not start");
    if (lib->bytes.empty() ||
        FT_New_Memory_Face(lib->ft, lib->bytes.data(), static_cast<FT_Long>(lib->bytes.size()), 0, &lib->face) != 0 ||
        !(lib->face->face_flags & FT_FACE_FLAG_SCALABLE))
        throw ContentError(file.string() + ": not a font that can be drawn at any size");
    if (FT_Set_Pixel_Sizes(lib->face, 0, 16) != 0) throw ContentError(file.string() + ": the font has no usable size");
    lib->hb = hb_ft_font_create_referenced(lib->face);
    lib->buffer = hb_buffer_create();
    font->lib_ = std::move(lib);
    // Matches the size just set on the face, so a first request for 16 skips the switch.
    font->currentSize_ = 16;
    return font;
}

// A bad description is answered with null and `error`, while a file that resolves but does not
// load leaves as FromFile's ContentError.
std::shared_ptr<Asset> Font::Load(const std::string&, const Json& data, std::string& error) {
    if (!data.is_object() || !data.contains("file") || !data["file"].is_string() || data.size() != 1) {
        error = "a font is an object with just a \"file\"";
        return nullptr;
    }
    std::filesystem::path path;
    if (!ResolveContentFile(data["file"].get<std::string>(), path, error)) return nullptr;
    return FromFile(path);
}

// Defined here, where Library is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

int Font::ClampPixelSize(int pixelSize) { return std::clamp(pixelSize, 1, kMaxPixelSize); }

void Font::UseSize(int pixelSize) {
    pixelSize = ClampPixelSize(pixelSize);
    if (pixelSize == currentSize_) return;
    FT_Set_Pixel_Sizes(lib_->face, 0, static_cast<FT_UInt>(pixelSize));
    // Without this call HarfBuzz would go on shaping at the scale of the previous size.
    hb_ft_font_changed(lib_->hb);
    currentSize_ = pixelSize;
}

Font::LineMetrics Font::Metrics(int pixelSize) {
    UseSize(pixelSize);
    const FT_Size_Metrics& m = lib_->face->size->metrics;
    LineMetrics out;
    // FreeType gives 26.6 fixed point, 64 units to a pixel: 1216 becomes 19.0.
    out.ascender = static_cast<float>(m.ascender) / 64.0f;
    out.descender = static_cast<float>(m.descender) / 64.0f;
    out.lineHeight = static_cast<float>(m.height) / 64.0f;
    if (out.lineHeight <= 0.0f) out.lineHeight = out.ascender - out.descender;
    return out;
}

void Font::Shape(std::u32string_view text, int pixelSize, std::vector<ShapedGlyph>& out) {
    if (text.empty()) return;
    UseSize(pixelSize);
    hb_buffer_t* buf = lib_->buffer;
    hb_buffer_reset(buf);
    hb_buffer_add_utf32(buf, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    // Guesses script and direction from the text just added, so it must follow the add and precede
    // hb_shape. Right-to-left runs come back in visual order.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(lib_->hb, buf, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    out.reserve(out.size() + count);
    for (unsigned int i = 0; i < count; ++i)
        out.push_back(ShapedGlyph{info[i].codepoint, info[i].cluster, static_cast<float>(pos[i].x_advance) / 64.0f,
                                  static_cast<float>(pos[i].x_offset) / 64.0f,
                                  static_cast<float>(pos[i].y_offset) / 64.0f});
}

const Font::GlyphImage& Font::Glyph(std::uint32_t glyph, int pixelSize) {
    pixelSize = ClampPixelSize(pixelSize);
    // Size in the high half, glyph in the low: glyph 5 at 16 pixels gives 0x1000000005. Clamping
    // first lets sizes 300 and 256 share one entry.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | glyph;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    UseSize(pixelSize);
    GlyphImage image;
    if (FT_Load_Glyph(lib_->face, glyph, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot g = lib_->face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        image.left = g->bitmap_left;
        image.top = g->bitmap_top;
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const std::uint64_t generation = atlas_.Generation();
            if (atlas_.Allocate(static_cast<int>(bm.width), static_cast<int>(bm.rows), image.slot)) {
                // A reset emptied the atlas: every picture known so far is gone.
                if (atlas_.Generation() != generation) glyphs_.clear();
                // Rows may run bottom-up (a negative pitch): start from the top row either way.
                const unsigned char* top = bm.pitch >= 0 ? bm.buffer : bm.buffer - bm.pitch * (static_cast<int>(bm.rows) - 1);
                // With 10 rows and a pitch of -8, `top` is buffer + 72, and the negative pitch
                // walks Write back to the buffer's start.
                atlas_.Write(image.slot, top, bm.pitch);
                image.blank = false;
            }
        }
    }
    ++rasterised_;
    // Blank and failed glyphs are stored too, so they are not tried again. Inserting after the
    // clear above keeps this entry, and the reference holds until a later call resets the atlas.
    return glyphs_.emplace(key, image).first->second;
}

void Font::NoteMissing(char32_t c) {
    if (!warned_.insert(c).second) return;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    Log::Warning("The font " + file_.filename().string() + " has no glyph for " + code +
                 "; it shows as the missing-glyph mark");
}

}  // namespace engine
