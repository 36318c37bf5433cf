#include "engine/ui/Sprite.h"

#include "engine/core/SerialTypes.h"

namespace engine {

namespace {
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
}  // namespace

std::shared_ptr<Asset> Sprite::Load(const std::string& name, const Json& data, std::string& error) {
    if (!data.is_object()) {
        error = "a sprite is an object with \"width\" and \"height\"";
        return nullptr;
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& k = it.key();
        if (k != "width" && k != "height" && k != "pixels" && k != "gradient" && k != "wrap") {
            error = "unknown member \"" + k + "\"";
            return nullptr;
        }
    }
    int size[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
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
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetName(name);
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
                if (stops.size() == 1 || width == 1) {
                    pixels.push_back(stops.front());
                    continue;
                }
                float t = static_cast<float>(x) / static_cast<float>(width - 1) * static_cast<float>(stops.size() - 1);
                std::size_t i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
                pixels.push_back(Color::Lerp(stops[i], stops[i + 1], t - static_cast<float>(i)));
            }
        texture->SetPixels(width, height, std::move(pixels));
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->SetTexture(std::move(texture));
    return sprite;
}

}  // namespace engine
