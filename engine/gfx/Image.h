#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gfx {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

// A picture read back from the GPU: 8-bit RGBA, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Pixel x from the left, y from the top; clear black outside the picture.
    Rgba8 At(int x, int y) const;
    bool operator==(const Image&) const = default;
};

// Writes a PNG file; false with a reason naming the file when it cannot.
bool WritePng(const Image& image, const std::string& path, std::string& error);

}  // namespace engine::gfx
