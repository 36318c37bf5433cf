#pragma once

#include "engine/core/Color.h"

#include <string>
#include <vector>

namespace engine {

// A picture's pixels. Only readable textures keep their pixels for code to
// sample; the others are just a size.
class Texture2D {
public:
    enum class WrapMode : int { Clamp = 0, Repeat = 1 };

    Texture2D() = default;
    Texture2D(int width, int height) : width_(width), height_(height) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsReadable() const { return readable_; }
    WrapMode GetWrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode mode) { wrap_ = mode; }

    // Row by row from the bottom row; makes the texture readable.
    void SetPixels(int width, int height, std::vector<Color> pixels);
    // Throws std::runtime_error on a texture that is not readable.
    Color GetPixel(int x, int y) const;
    // Filtered between the four nearest pixel centres; u and v run from 0 to
    // 1 across the texture.
    Color GetPixelBilinear(float u, float v) const;

private:
    void RequireReadable() const;
    int Wrap(int i, int n) const;

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    bool readable_ = false;
    WrapMode wrap_ = WrapMode::Clamp;
    std::vector<Color> pixels_;
};

}  // namespace engine
