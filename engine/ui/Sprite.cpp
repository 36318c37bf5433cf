/*
 * Builds a sprite from its JSON description, checking each part before using it. The size and
 * pixels come either from a picture file or from a stated width and height, with the colours
 * listed, spread from a gradient or left out. Wrap mode and border apply to both kinds. Any fault
 * fills the error text and returns null, so a caller gets a complete sprite or none.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/SerialTypes.h"
#include "engine/render/Picture.h"

#include <algorithm>

namespace engine {

namespace {
// Appends to out as it goes, so after a failure out may hold the colours before the faulty
// element, whose index the error names.
bool ReadColors(const Json& list, std::vector<Color>& out, std::string& error, const char* what) {
    if (!list.is_array()) {
        error = std::string("\"") + what + "\" must be an array of colours";
        return false;
    }
    PlainReadContext ctx;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Color c;
        if (!ReadColor(list[i], c, ctx)) {
            error = std::string("\"") + what + "\" element " + std::to_string(i) + ": " + ctx.Error();
            return false;
        }
        out.push_back(c);
    }
    return true;
}

// A PNG (or any picture stb_image reads) as a readable texture.
bool ReadPictureFile(const std::string& relative, Texture2D& texture, std::string& error) {
    Picture picture;
    if (!ReadContentPicture(relative, picture, error)) return false;
    const int w = picture.width, h = picture.height;
    // Checked before the pixel buffer is reserved, which bounds its size.
    if (w < 1 || h < 1 || w > Sprite::kMaxSide || h > Sprite::kMaxSide) {
        error = relative + " is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels; a sprite's side is 1 to " + std::to_string(Sprite::kMaxSide);
        return false;
    }
    std::vector<Color> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The file's rows run from the top; a texture's from the bottom.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            // Four bytes per pixel: in a picture 4 wide, x = 2 on file row 1 starts at byte (1 * 4
            // + 2) * 4 = 24. The casts keep the product out of int arithmetic.
            const std::uint8_t* p = picture.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4;
            pixels.emplace_back(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
        }
    texture.SetPixels(w, h, std::move(pixels));
    return true;
}
}  // namespace

std::shared_ptr<Asset> Sprite::Load(const std::string& name, const Json& data, std::string& error) {
    if (!data.is_object()) {
        error = "a sprite is an object with \"width\" and \"height\"";
        return nullptr;
    }
    // Unknown names are refused so that a misspelt member is reported instead of being silently
    // ignored.
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& k = it.key();
        if (k != "width" && k != "height" && k != "pixels" && k != "gradient" && k != "wrap" && k != "file" &&
            k != "border") {
            error = "unknown member \"" + k + "\"";
            return nullptr;
        }
    }
    glm::vec4 border{0.0f};
    if (auto b = data.find("border"); b != data.end()) {
        if (!b->is_array() || b->size() != 4) {
            error = "\"border\" is [left, bottom, right, top] in pixels";
            return nullptr;
        }
        // Each border side must lie between 0 and kMaxSide; whether the sides fit this sprite is
        // tested at the end, once its size is known.
        for (int i = 0; i < 4; ++i)
            if (!ReadJsonNumber((*b)[static_cast<std::size_t>(i)], border[i], error, 0.0f,
                                static_cast<float>(kMaxSide))) {
                error = "\"border\": " + error;
                return nullptr;
            }
    }
    auto texture = std::make_shared<Texture2D>();
    texture->SetName(name);
    if (auto f = data.find("file"); f != data.end()) {
        // The file decides these, so stating them as well is a conflict; "wrap" and "border" may
        // still accompany a file.
        if (data.contains("width") || data.contains("height") || data.contains("pixels") || data.contains("gradient")) {
            error = "a sprite from a \"file\" takes its size and pixels from the file";
            return nullptr;
        }
        if (!f->is_string()) {
            error = "\"file\" is a file name inside the content folder";
            return nullptr;
        }
        if (!ReadPictureFile(f->get<std::string>(), *texture, error)) return nullptr;
    }
    int size[2] = {texture->Width(), texture->Height()};
    // A texture filled from a file is readable already and skips this loop, keeping the picture's
    // size.
    for (int i = 0; i < 2 && !texture->IsReadable(); ++i) {
        const char* key = i == 0 ? "width" : "height";
        auto it = data.find(key);
        if (it == data.end()) {
            error = "a sprite needs a \"width\" and a \"height\"";
            return nullptr;
        }
        if (!ReadJsonNumber(*it, size[i], error, 1, kMaxSide)) {
            error = std::string("\"") + key + "\": " + error;
            return nullptr;
        }
    }
    const int width = size[0];
    const int height = size[1];
    if (!texture->IsReadable()) {
        // The empty texture is replaced by one of the stated size, so the name has to be set
        // again. Wrap mode is set after this point for the same reason: set earlier, it would be
        // lost with the old texture.
        texture = std::make_shared<Texture2D>(width, height);
        texture->SetName(name);
    }
    if (auto wrap = data.find("wrap"); wrap != data.end()) {
        if (*wrap == "clamp")
            texture->SetWrapMode(Texture2D::WrapMode::Clamp);
        else if (*wrap == "repeat")
            texture->SetWrapMode(Texture2D::WrapMode::Repeat);
        else {
            error = "\"wrap\" is \"clamp\" or \"repeat\"";
            return nullptr;
        }
    }
    if (data.contains("pixels") && data.contains("gradient")) {
        error = "give \"pixels\" or a \"gradient\", not both";
        return nullptr;
    }
    if (auto p = data.find("pixels"); p != data.end()) {
        std::vector<Color> pixels;
        if (!ReadColors(*p, pixels, error, "pixels")) return nullptr;
        // The list must cover the texture exactly, one colour for each pixel.
        if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
            error = "\"pixels\" holds " + std::to_string(pixels.size()) + " colours for " + std::to_string(width) +
                    " x " + std::to_string(height) + " pixels";
            return nullptr;
        }
        texture->SetPixels(width, height, std::move(pixels));
    } else if (auto g = data.find("gradient"); g != data.end()) {
        std::vector<Color> stops;
        if (!ReadColors(*g, stops, error, "gradient")) return nullptr;
        if (stops.empty()) {
            error = "a \"gradient\" needs at least one colour";
            return nullptr;
        }
        std::vector<Color> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // One stop leaves no pair to blend, and size() - 2 below would wrap around; a
                // width of 1 would divide by zero.
                if (stops.size() == 1 || width == 1) {
                    pixels.push_back(stops.front());
                    continue;
                }
                // The position along the stops: with width 5 and 3 stops, x = 1 gives 1 / 4 * 2 =
                // 0.5, halfway between stops 0 and 1.
                float t = static_cast<float>(x) / static_cast<float>(width - 1) * static_cast<float>(stops.size() - 1);
                // The last column lands exactly on the last stop, which has no successor. With 3
                // stops t is 2 there, so i is held at 1 and the blend factor becomes 1, giving the
                // last colour.
                std::size_t i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
                pixels.push_back(Color::Lerp(stops[i], stops[i + 1], t - static_cast<float>(i)));
            }
        texture->SetPixels(width, height, std::move(pixels));
    }
    // Left plus right and bottom plus top may use up the whole side but not exceed it: 32 + 32
    // passes on a width of 64.
    if (border.x + border.z > static_cast<float>(width) || border.y + border.w > static_cast<float>(height)) {
        error = "\"border\" is wider or taller than the sprite";
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->SetBorder(border);
    sprite->SetTexture(std::move(texture));
    return sprite;
}

}  // namespace engine
