/*
 * Reads single pixels of a picture in memory and writes the whole picture out as a PNG through
 * stb_image_write.
 */
#include "engine/gfx/Image.h"

#include <cerrno>
#include <cstring>

#include <stb_image_write.h>

namespace engine::gfx {

Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Rows are packed without gaps: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3)
    // * 4 = 92.
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool WritePng(const Image& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != std::size_t(image.width) * image.height * 4) {
        error = path + ": no picture to write";
        return false;
    }
    // Cleared first, since a stale errno would add an unrelated reason to the message.
    errno = 0;
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        error = path + ": cannot write the PNG file" + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
        return false;
    }
    return true;
}

}  // namespace engine::gfx
