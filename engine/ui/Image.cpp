#include "engine/ui/Image.h"

#include "engine/core/SerialTypes.h"

namespace engine {

void Image::Bind(ClassBuilder<Image>& b) {
    b.Field("color", &Image::color).Field("fillAmount", &Image::fillAmount).Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace engine
