#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"
#include "engine/ui/Texture2D.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

// A picture that images show. Content names sprites in the "sprites" group
// of an asset file:
//   "Gradient": {"width": 4, "height": 1, "pixels": [[1, 0, 0, 1], ...]}
//   "Rainbow":  {"width": 64, "height": 1, "gradient": [[1, 0, 0, 1], [0, 0, 1, 1]]}
//   "Back":     {"width": 64, "height": 64}
//   "Panel":    {"file": "sprites/panel.png", "border": [12, 12, 12, 12]}
// Sprites with "pixels", a "gradient" or a PNG "file" (its size is the
// picture's) are readable; the gradient spreads its colours evenly along x,
// the same on every row. A file that does not decode is a content fault
// naming it. "border" gives the pixels kept unstretched at the left, bottom,
// right and top when an image slices the sprite. A side is 1 to kMaxSide
// pixels (so a readable sprite holds at most 16M pixels, 256 MiB of colours):
// larger is a content fault, not a picture a phone could hold.
class Sprite final : public Asset {
public:
    static constexpr int kMaxSide = 4096;

    const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
    // Left, bottom, right, top, in the texture's pixels.
    const glm::vec4& Border() const { return border_; }
    void SetBorder(const glm::vec4& border) { border_ = border; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }

    // The loader of the "sprites" kind.
    static std::shared_ptr<Asset> Load(const std::string& name, const Json& data, std::string& error);

private:
    glm::vec4 border_{0.0f};
    std::shared_ptr<Texture2D> texture_ = std::make_shared<Texture2D>();
};

}  // namespace engine
