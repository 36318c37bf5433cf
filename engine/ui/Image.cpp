#include "engine/ui/Image.h"

#include "engine/core/SerialTypes.h"

#include <cmath>

namespace engine {

void Image::Bind(ClassBuilder<Image>& b) {
    b.Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount);
}

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) amount = 0.0f;
    fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

}  // namespace engine
