/*
 * Registers the image's serialised fields and limits the fill amount.
 */
#include "engine/ui/Image.h"

#include "engine/core/SerialTypes.h"

#include <cmath>

namespace engine {

void Image::Bind(ClassBuilder<Image>& b) {
    b.Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetFillAmount(float amount) {
    // Must come first: NaN fails both comparisons below and would pass through unchanged.
    // Otherwise -0.2 becomes 0 and 1.5 becomes 1.
    if (std::isnan(amount)) amount = 0.0f;
    fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

}  // namespace engine
