/*
 * Stores a picture's pixels and samples them singly or bilinearly. SetPixels makes a texture
 * readable; until then both samplers throw through RequireReadable, and afterwards Wrap brings
 * coordinates inside the picture.
 */
#include "engine/ui/Texture2D.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextTextureId{1};
}  // namespace

Texture2D::Texture2D() : id_(g_nextTextureId++) {}
Texture2D::Texture2D(int width, int height) : id_(g_nextTextureId++), width_(width), height_(height) {}

void Texture2D::SetPixels(int width, int height, std::vector<Color> pixels) {
    // The signs are tested before the casts, and a throw leaves the old picture untouched.
    if (width < 0 || height < 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("Texture '" + name_ + "': the pixel count does not match its size.");
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    readable_ = true;
    ++version_;
}

void Texture2D::RequireReadable() const {
    // An empty picture counts as unreadable too, which keeps Wrap from dividing by a zero size.
    if (!readable_ || pixels_.empty()) throw std::runtime_error("Texture '" + name_ + "' is not readable.");
}

int Texture2D::Wrap(int i, int n) const {
    // With n = 4, Repeat turns -1 into 3 and 4 into 0; Clamp gives 0 and 3.
    if (wrap_ == WrapMode::Repeat) {
        int m = i % n;
        return m < 0 ? m + n : m;
    }
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

Color Texture2D::GetPixel(int x, int y) const {
    RequireReadable();
    return pixels_[static_cast<std::size_t>(Wrap(y, height_)) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(Wrap(x, width_))];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    RequireReadable();
    // Pixel centres sit at half-pixel offsets.
    float fx = u * static_cast<float>(width_) - 0.5f;
    // At height 4, v = 0.5 gives fy = 1.5, an even mix of rows 1 and 2; v = 0 reaches row -1,
    // which Wrap resolves.
    float fy = v * static_cast<float>(height_) - 0.5f;
    if (!std::isfinite(fx)) fx = 0.0f;
    if (!std::isfinite(fy)) fy = 0.0f;
    float x0f = std::floor(fx);
    float y0f = std::floor(fy);
    float tx = fx - x0f;
    float ty = fy - y0f;
    int x0 = static_cast<int>(x0f);
    int y0 = static_cast<int>(y0f);
    Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(bottom, top, ty);
}

}  // namespace engine
