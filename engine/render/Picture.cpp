/*
 * Decodes a content picture through stb_image and copies the pixels into `out`, which is written
 * only after the decode succeeds.
 */
#include "engine/render/Picture.h"

#include <filesystem>
#include <memory>

#include <stb_image.h>

#include "engine/scene/ContentFile.h"

namespace engine {

bool ReadContentPicture(const std::string& relative, Picture& out, std::string& error) {
    std::filesystem::path path;
    if (!ResolveContentFile(relative, path, error)) return false;
    int w = 0, h = 0, channels = 0;
    // The 4 forces RGBA whatever the file holds, so `channels` plays no part in the size below.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = path.string() + " does not decode as a picture (" + (why ? why : "unknown reason") + ")";
        return false;
    }
    // Frees the decoded buffer even if the copy throws.
    std::unique_ptr<unsigned char, void (*)(void*)> owner(data, stbi_image_free);
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return true;
}

}  // namespace engine
