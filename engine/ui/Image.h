#pragma once

#include "engine/core/Serial.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace engine {

// A picture on a canvas: a sprite (or a plain rectangle without one), a
// tint and, for bars, a fill amount.
class Image : public Graphic {
    ENGINE_COMPONENT(Image, Graphic)

public:
    // How the sprite covers the rectangle: stretched, cut in nine (corners
    // kept at their size, edges and middle stretched), or a part of it shown
    // by the fill amount.
    enum class Type : int { Simple = 0, Sliced = 1, Filled = 2 };
    // Filled: from one edge (fillOrigin 0 the left or bottom, 1 the right or
    // top), or around the centre (origin 0 bottom, 1 right, 2 top, 3 left).
    enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 4 };

    static void Bind(ClassBuilder<Image>& b);

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }

    // The fill shown is always within 0 to 1, whatever was set; a value that
    // is not a number shows as empty.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);

    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1.0f;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial fills
    // Simple and filled images keep the sprite's shape, centred in the rectangle.
    bool preserveAspect = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Image::Type, {engine::Image::Type::Simple, "Simple"},
                  {engine::Image::Type::Sliced, "Sliced"}, {engine::Image::Type::Filled, "Filled"})
ENGINE_ENUM_NAMES(engine::Image::FillMethod, {engine::Image::FillMethod::Horizontal, "Horizontal"},
                  {engine::Image::FillMethod::Vertical, "Vertical"},
                  {engine::Image::FillMethod::Radial360, "Radial360"})
