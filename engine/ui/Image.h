#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace engine {

// A picture on a canvas: a sprite (or a plain rectangle without one), a
// tint and, for bars, a fill amount.
class Image : public Graphic {
    ENGINE_COMPONENT(Image, Graphic)

public:
    static void Bind(ClassBuilder<Image>& b);

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }

    // The fill shown is always within 0 to 1, whatever was set; a value that
    // is not a number shows as empty.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);

    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1.0f;
};

}  // namespace engine
