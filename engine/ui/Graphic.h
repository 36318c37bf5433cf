#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;

// Something a canvas draws: a tinted rectangle of its object's rect
// transform. Graphics marked as raycast targets catch the pointer.
class Graphic : public Component {
    ENGINE_COMPONENT(Graphic, Component)

public:
    static void Bind(ClassBuilder<Graphic>& b);

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    // The object's rect transform, added when the object has none yet.
    RectTransform* GetRectTransform();
    // The root canvas this graphic is drawn on; none outside a canvas.
    Canvas* GetCanvas() const;

    // Subclasses that override these call them.
    void Awake() override;
    void OnDestroy() override;

    Color color = Color::White();
    bool raycastTarget = true;
};

}  // namespace engine
