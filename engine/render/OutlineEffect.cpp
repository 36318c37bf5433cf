#include "engine/render/OutlineEffect.h"

#include "engine/core/SerialTypes.h"

namespace engine {

void OutlineEffect::Bind(ClassBuilder<OutlineEffect>& b) {
    b.Field("highlighted", &OutlineEffect::highlighted)
        .Field("innerGlowColor", &OutlineEffect::innerGlowColor)
        .Field("outlineColor", &OutlineEffect::outlineColor)
        .Handler("SetHighlighted", &OutlineEffect::SetHighlighted);
}

}  // namespace engine
