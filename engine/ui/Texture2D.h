#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture's pixels. Only readable textures keep their pixels for code to
// sample; the others are just a size.
class Texture2D {
public:
    enum class WrapMode : int { Clamp = 0, Repeat = 1 };

    Texture2D();
    Texture2D(int width, int height);

    // A process-unique number, for the renderer's texture cache.
    std::uint64_t Id() const { return id_; }
    // Raised by every SetPixels, so an uploaded copy knows it is stale.
    std::uint64_t Version() const { return version_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsReadable() const { return readable_; }
    WrapMode GetWrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode mode) { wrap_ = mode; }

    // Row by row from the bottom row; makes the texture readable.
    void SetPixels(int width, int height, std::vector<Color> pixels);
    // Row by row from the bottom row; empty when the texture is not readable.
    const std::vector<Color>& Pixels() const { return pixels_; }
    // Throws std::runtime_error on a texture that is not readable.
    Color GetPixel(int x, int y) const;
    // Filtered between the four nearest pixel centres; u and v run from 0 to
    // 1 across the texture.
    Color GetPixelBilinear(float u, float v) const;

private:
    void RequireReadable() const;
    int Wrap(int i, int n) const;

    std::uint64_t id_;
    std::uint64_t version_ = 0;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    bool readable_ = false;
    WrapMode wrap_ = WrapMode::Clamp;
    std::vector<Color> pixels_;
};

}  // namespace engine
