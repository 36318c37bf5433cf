#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A one-channel (coverage) picture that holds a font's rasterised glyphs,
// packed in shelves. The renderer uploads it: whole the first time and after
// a reset, then only the dirty rows, and clears the dirty flag.
//
// It starts at kStartSide square and doubles its height up to kMaxSide when a
// glyph does not fit; a full atlas at the largest size is reset (emptied, its
// generation raised), so layouts that point into it know to lay out again.
class GlyphAtlas {
public:
    static constexpr int kStartSide = 512;
    static constexpr int kMaxSide = 2048;

    struct Slot {
        int x = 0, y = 0, width = 0, height = 0;  // pixels, from the atlas's top row down
    };

    GlyphAtlas();

    // A process-unique number, for the renderer's texture cache.
    std::uint64_t Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Rows from the top, Width() bytes each.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Raised by every reset: slots handed out before it are gone.
    std::uint64_t Generation() const { return generation_; }

    // Rows [DirtyTop, DirtyBottom) changed since the last upload; the whole
    // atlas when it was resized or reset.
    bool Dirty() const { return dirtyTop_ < dirtyBottom_; }
    int DirtyTop() const { return dirtyTop_; }
    int DirtyBottom() const { return dirtyBottom_; }
    bool SizeChanged() const { return sizeChanged_; }
    void ClearDirty();

    // Room for a width x height picture (with a pixel of space around it),
    // growing or resetting the atlas when needed. False only for a picture
    // larger than the atlas can ever hold.
    bool Allocate(int width, int height, Slot& out);
    // Copies rows of coverage (`pitch` bytes apart) into a slot.
    void Write(const Slot& slot, const std::uint8_t* rows, int pitch);

private:
    void Reset();
    void MarkDirty(int top, int bottom);

    std::uint64_t id_;
    int width_ = kStartSide;
    int height_ = kStartSide;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t generation_ = 0;
    // The open shelf: its top, height and the next free column.
    int shelfY_ = 0, shelfHeight_ = 0, shelfX_ = 0;
    int dirtyTop_ = 0, dirtyBottom_ = 0;
    bool sizeChanged_ = true;
};

}  // namespace engine
