/*
 * Packs glyph pictures left to right on shelves stacked downwards, and tracks which rows an upload
 * must send. Allocate picks the place and may grow or reset the picture, then Write fills the slot
 * it returned; a slot from before a reset must not be written.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {
constexpr int kPadding = 1;  // empty pixels between glyphs, so filtering never bleeds a neighbour in
// Atomic, so atlases made on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextAtlasId{1};
}  // namespace

GlyphAtlas::GlyphAtlas() : id_(g_nextAtlasId++) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    MarkDirty(0, height_);
}

void GlyphAtlas::ClearDirty() {
    dirtyTop_ = dirtyBottom_ = 0;
    sizeChanged_ = false;
}

// Keeps one range covering all changes: rows 10 to 20 and then 40 to 50 give 10 to 50.
void GlyphAtlas::MarkDirty(int top, int bottom) {
    if (!Dirty()) {
        dirtyTop_ = top;
        dirtyBottom_ = bottom;
    } else {
        dirtyTop_ = std::min(dirtyTop_, top);
        dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
}

void GlyphAtlas::Reset() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelfY_ = shelfHeight_ = shelfX_ = 0;
    ++generation_;
    sizeChanged_ = true;
    MarkDirty(0, height_);
}

bool GlyphAtlas::Allocate(int width, int height, Slot& out) {
    const int w = width + kPadding, h = height + kPadding;
    // The width never grows, so the widest picture is 511 pixels; the tallest is 2047. Refusing
    // larger ones here also guarantees that the loop ends, since an emptied atlas has room for the
    // rest.
    if (width < 0 || height < 0 || w > width_ || h > kMaxSide) return false;
    for (;;) {
        // Pictures 200 wide take 201 columns: two fit in 512, and the third opens a new shelf.
        if (shelfX_ + w > width_) {  // the open shelf is full: open the next one below it
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (shelfY_ + std::max(shelfHeight_, h) <= height_) break;
        if (height_ < kMaxSide) {
            // Taller, keeping every slot where it is; the new rows are empty.
            height_ = std::min(height_ * 2, kMaxSide);
            // Rows are stored one after another at an unchanged width, so resizing appends rows
            // without moving existing pixels.
            pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
            sizeChanged_ = true;
            MarkDirty(0, height_);
        } else {
            Reset();
        }
    }
    out = Slot{shelfX_, shelfY_, width, height};
    shelfX_ += w;
    // A taller picture can still raise the open shelf, because nothing lies below it yet.
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void GlyphAtlas::Write(const Slot& slot, const std::uint8_t* rows, int pitch) {
    if (!rows || slot.width <= 0 || slot.height <= 0) return;
    for (int row = 0; row < slot.height; ++row)
        std::memcpy(&pixels_[static_cast<std::size_t>(slot.y + row) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(slot.x)],
                    rows + static_cast<std::ptrdiff_t>(row) * pitch, static_cast<std::size_t>(slot.width));
    MarkDirty(slot.y, slot.y + slot.height);
}

}  // namespace engine
