#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

class Camera;
class Canvas;

// The layout of a user-interface object, beside its transform: a rectangle
// placed by anchors in the parent's rectangle, a pivot inside itself and a
// position of the pivot relative to the anchors.
//
// The transform's local position stays the truth for where the object is:
// this component writes it whenever its layout is read or changed, and when
// code moved the transform itself since, the anchored position follows the
// transform instead. So positions of objects on an overlay canvas are
// screen pixels, as game code expects.
class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform, Component)

public:
    static void Bind(ClassBuilder<RectTransform>& b);

    glm::vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(const glm::vec2& v);
    glm::vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(const glm::vec2& v);
    glm::vec2 Pivot() const { return pivot; }
    void SetPivot(const glm::vec2& v);
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const glm::vec2& v);
    glm::vec2 AnchoredPosition();
    void SetAnchoredPosition(const glm::vec2& v);

    // The rectangle's size, and a size delta that gives this size under the
    // current anchors.
    glm::vec2 Size();
    void SetSize(const glm::vec2& size);

    // The rectangle in the object's own space (the pivot at the origin).
    Rect GetRect();
    // Lower left, upper left, upper right, lower right, in world space.
    std::array<glm::vec3, 4> GetWorldCorners();
    // The x and y extent of the world corners (screen pixels on an overlay canvas).
    Rect WorldRect();
    glm::vec3 WorldCenter();
    // The rectangle with its edges on whole pixels when its canvas is pixel
    // perfect; the rectangle itself otherwise.
    Rect PixelAdjustedRect();

    // The root canvas above (or on) this object, and the camera it is seen
    // through (none on an overlay canvas).
    Canvas* RootCanvas() const;
    Camera* EventCamera() const;

    // Brings the transform up to date with the layout, parents first.
    void Sync();
    // The same under a parent rectangle that is already known (parentRect in
    // the parent's own space; none when the parent has no rect transform).
    void SyncUnder(const Rect* parentRect);
    // The last rectangle computed by a sync.
    const Rect& CachedRect() const { return rect_; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

private:
    friend class Canvas;
    // The canvas that sizes and places this object, when it is a root canvas on the screen.
    Canvas* DrivingCanvas() const;
    const Rect* ParentRect(Rect& storage);
    glm::vec2 AnchorReference(const Rect* parentRect) const;

    Rect rect_;
    glm::vec2 syncedLocal_{0.0f};
    bool synced_ = false;
};

}  // namespace engine
