/*
 * Computes a rectangle from its parent's rectangle, the anchors, the pivot and a size offset, and
 * keeps the object's transform position in step. Nothing is pushed down when a parent changes;
 * instead, reading methods call Sync, which brings the parents up to date first. Setters sync both
 * before and after their change. The rectangle is in local space with the pivot at the origin, and
 * the world and pixel methods convert from there.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RectTransform::Bind(ClassBuilder<RectTransform>& b) {
    b.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Awake() {
    EventSystem::NoteComponentsChanged(*this);
    Sync();
}
void RectTransform::OnDestroy() {
    EventSystem::NoteComponentsChanged(*this);
}
void RectTransform::OnEnable() {
    Sync();
}

// Only a root canvas that is not in world space drives its own rectangle; for others the usual
// anchor layout applies.
Canvas* RectTransform::DrivingCanvas() const {
    Canvas* c = gameObject()->GetComponent<Canvas>();
    if (!c || c->GetRenderMode() == RenderMode::WorldSpace || !c->IsRootCanvas()) return nullptr;
    return c;
}

Canvas* RectTransform::RootCanvas() const {
    for (Transform* t = transform(); t; t = t->Parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c->RootCanvas();
    return nullptr;
}

Camera* RectTransform::EventCamera() const {
    Canvas* c = RootCanvas();
    return c ? c->EventCamera() : nullptr;
}

const Rect* RectTransform::ParentRect(Rect& storage) {
    Transform* p = transform()->Parent();
    if (!p) return nullptr;
    RectTransform* pr = p->gameObject()->GetComponent<RectTransform>();
    if (!pr) return nullptr;
    // Recurses up through parents that have rect transforms, so the copy taken next reflects their
    // current layout.
    pr->Sync();
    storage = pr->rect_;
    return &storage;
}

glm::vec2 RectTransform::AnchorReference(const Rect* parentRect) const {
    if (!parentRect) return {0.0f, 0.0f};
    glm::vec2 lo = parentRect->Min() + parentRect->Size() * anchorMin;
    glm::vec2 hi = parentRect->Min() + parentRect->Size() * anchorMax;
    // The pivot picks a point between the two anchors. For a parent spanning -50 to 50, anchors 0
    // and 1 with pivot 0.5 give 0, while both anchors at 1 give 50.
    return lo + (hi - lo) * pivot;
}

void RectTransform::Sync() {
    if (Canvas* c = DrivingCanvas()) {
        c->Place();
        return;
    }
    Rect storage;
    SyncUnder(ParentRect(storage));
}

void RectTransform::SyncUnder(const Rect* parentRect) {
    glm::vec2 parentSize = parentRect ? parentRect->Size() : glm::vec2(0.0f);
    // The anchors take a share of the parent and sizeDelta adds to it: a parent 200 wide, anchors
    // 0 to 1 and a delta of -20 give 180. With pivot 0.5 the rectangle then starts at -90.
    glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    rect_ = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);

    glm::vec2 ref = AnchorReference(parentRect);
    Transform* t = transform();
    glm::vec3 local = t->LocalPosition();
    glm::vec2 current{local.x, local.y};
    // Code moved the transform itself since the last sync: that move wins.
    if (synced_ && current != syncedLocal_) anchoredPosition = current - ref;
    glm::vec2 wanted = ref + anchoredPosition;
    if (wanted != current) t->SetLocalPosition({wanted.x, wanted.y, local.z});
    // Remembered so that the next sync can tell an outside move from its own.
    syncedLocal_ = wanted;
    synced_ = true;
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    // Takes in a pending direct move while the old anchor still holds; afterwards it would be
    // measured from the new reference point. The other layout setters do the same.
    Sync();
    anchorMin = v;
    Sync();
}
void RectTransform::SetAnchorMax(const glm::vec2& v) {
    Sync();
    anchorMax = v;
    Sync();
}
void RectTransform::SetPivot(const glm::vec2& v) {
    Sync();
    pivot = v;
    Sync();
}
void RectTransform::SetSizeDelta(const glm::vec2& v) {
    Sync();
    sizeDelta = v;
    Sync();
}

glm::vec2 RectTransform::AnchoredPosition() {
    Sync();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    // Without this, a pending direct move would be found by the second Sync and overwrite `v`.
    Sync();
    anchoredPosition = v;
    Sync();
}

glm::vec2 RectTransform::Size() {
    Sync();
    return rect_.Size();
}

void RectTransform::SetSize(const glm::vec2& size) {
    Sync();
    Rect storage;
    const Rect* parent = ParentRect(storage);
    glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    // Solves SyncUnder's size formula for the delta: a size of 180 under a stretched parent of 200
    // stores -20.
    sizeDelta = size - parentSize * (anchorMax - anchorMin);
    Sync();
}

Rect RectTransform::GetRect() {
    Sync();
    return rect_;
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    Sync();
    glm::mat4 m = transform()->LocalToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    // Lower left, upper left, upper right, lower right.
    return {at(rect_.XMin(), rect_.YMin()), at(rect_.XMin(), rect_.YMax()), at(rect_.XMax(), rect_.YMax()),
            at(rect_.XMax(), rect_.YMin())};
}

// The box around all four corners, so a rotated rectangle gives a larger one; depth is dropped.
Rect RectTransform::WorldRect() {
    auto c = GetWorldCorners();
    glm::vec2 lo{c[0]}, hi{c[0]};
    for (const auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect::MinMax(lo, hi);
}

// Differs from the transform's position unless the pivot is 0.5 on both axes.
glm::vec3 RectTransform::WorldCenter() {
    Sync();
    return transform()->TransformPoint({rect_.Center().x, rect_.Center().y, 0.0f});
}

Rect RectTransform::PixelAdjustedRect() {
    Sync();
    Canvas* canvas = RootCanvas();
    if (!canvas || !canvas->pixelPerfect || canvas->GetRenderMode() == RenderMode::WorldSpace) return rect_;
    // Snap in the canvas's pixel space: its own space times its scale
    // factor, with the origin at the screen's lower left.
    Transform* ct = canvas->transform();
    Transform* t = transform();
    // Never zero, because fromPixels divides by it.
    float factor = canvas->scaleFactor > 0.0f ? canvas->scaleFactor : 1.0f;
    glm::vec2 half = glm::vec2(canvas->PixelRect().Size()) * 0.5f;
    auto toPixels = [&](glm::vec2 p) {
        glm::vec3 w = t->TransformPoint({p.x, p.y, 0.0f});
        return glm::vec2(ct->InverseTransformPoint(w)) * factor + half;
    };
    auto fromPixels = [&](glm::vec2 px) {
        glm::vec3 c{(px - half) / factor, 0.0f};
        return glm::vec2(t->InverseTransformPoint(ct->TransformPoint(c)));
    };
    // With factor 2 and a screen 800 wide, canvas x 10.3 is pixel 420.6, rounds to 421 and returns
    // as 10.5.
    glm::vec2 lo = glm::round(toPixels(rect_.Min()));
    glm::vec2 hi = glm::round(toPixels(rect_.Max()));
    return Rect::MinMax(fromPixels(lo), fromPixels(hi));
}

}  // namespace engine
