#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// A flat picture on a canvas: a colour and, for bars, a fill amount.
class Image : public Component {
    ENGINE_COMPONENT(Image, Component)

public:
    static void Bind(ClassBuilder<Image>& b);

    const engine::Color& GetColor() const { return color; }
    void SetColor(const engine::Color& c) { color = c; }

    // The fill shown is always within 0 to 1, whatever was set.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount) { fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }

    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    engine::Color color = engine::Color::White();
    float fillAmount = 1.0f;
    bool raycastTarget = true;
};

}  // namespace engine
