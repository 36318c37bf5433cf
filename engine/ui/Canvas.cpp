/*
 * Fits a screen-space root canvas to the screen and its camera, and keeps it registered for
 * pointer events while enabled. Enabling adds it to the world's EventSystem and subscribes
 * FollowScreen to resolution changes; disabling undoes both. Place does the sizing and
 * positioning, and leaves world-space canvases and those below another canvas alone. When the size
 * differs from the stored rectangle, FollowScreen runs a layout pass on each side of Place, so the
 * tree is settled under the old rectangle before it meets the new one.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <utility>
#include <vector>

namespace engine {

void Canvas::Bind(ClassBuilder<Canvas>& b) {
    b.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("pixelPerfect", &Canvas::pixelPerfect);
}

void Canvas::Awake() {
    // Children lay themselves out in the canvas's rectangle.
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    Place();
}

void Canvas::OnEnable() {
    // The screen may have changed while the canvas was off.
    FollowScreen();
    if (World* w = gameObject()->GetWorld()) {
        w->EnsureSystem<EventSystem>()->AddCanvas(*this);
        Screen::ResolutionChanged(*w).Subscribe(this, &Canvas::FollowScreen);
    }
}

void Canvas::OnDisable() {
    if (World* w = gameObject()->GetWorld()) {
        Screen::ResolutionChanged(*w).Unsubscribe(this, &Canvas::FollowScreen);
        if (EventSystem* es = w->GetSystem<EventSystem>()) es->RemoveCanvas(*this);
    }
}

void Canvas::FollowScreen() {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt || renderMode == RenderMode::WorldSpace || !IsRootCanvas() || rt->rect_.Size() == CanvasSize()) {
        Place();
        return;
    }
    // Under the old rectangle first, so a child that code moved since its
    // last layout keeps that move as its offset instead of losing it.
    LayOutChildren();
    Place();
    // The same anchors now resolve against the new rectangle. With a scale factor of 1, a screen
    // widening from 800 to 1000 moves the right edge from 400 to 500, and a child anchored there
    // follows it by 100.
    LayOutChildren();
}

void Canvas::LayOutChildren() {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    // Each child with the rectangle of its parent (none when the parent has no rect transform).
    std::vector<std::pair<Transform*, const Rect*>> stack;
    for (Transform* child : transform()->Children()) stack.emplace_back(child, rt ? &rt->rect_ : nullptr);
    while (!stack.empty()) {
        auto [t, parentRect] = stack.back();
        stack.pop_back();
        RectTransform* own = t->gameObject()->GetComponent<RectTransform>();
        // Must come before the children are pushed and popped: they hold a pointer to this rect_
        // and read it when their turn comes.
        if (own) own->SyncUnder(parentRect);
        for (Transform* child : t->Children()) stack.emplace_back(child, own ? &own->rect_ : nullptr);
    }
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode = mode;
    // Switching to WorldSpace leaves the canvas where it last stood, since Place returns at once
    // in that mode.
    Place();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera = camera;
    Place();
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // No early exit: the search runs to the top, so the highest canvas wins.
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

glm::vec2 Canvas::CanvasSize() const {
    // A factor of zero or less counts as 1, which also rules out a division by zero. A 1920 by
    // 1080 screen with factor 2 gives 960 by 540 units.
    float f = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / f;
}

Rect Canvas::PixelRect() const {
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

Camera* Canvas::EventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return worldCamera.Get();
}

void Canvas::Place() {
    if (renderMode == RenderMode::WorldSpace || !IsRootCanvas()) return;
    glm::vec2 size = CanvasSize();
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (rt) {
        // With both anchors on one point the whole size goes into sizeDelta, and the centred pivot
        // puts the origin mid-rectangle: 800 units of width run from -400 to 400.
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
        rt->pivot = glm::vec2(0.5f);
        rt->sizeDelta = size;
        rt->rect_ = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    }
    glm::vec3 position;
    glm::quat rotation = Quat::Identity();
    float scale = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    Camera* cam = EventCamera();
    if (cam) {
        Transform* ct = cam->transform();
        rotation = ct->Rotation();
        // Half the height the camera sees at the plane. With a 60 degree field of view and
        // distance 100 that is about 57.7, so a canvas 1080 units high gets a scale of about
        // 0.107.
        float halfHeight = cam->orthographic ? cam->orthographicSize
                                             : std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) * planeDistance;
        scale = size.y > 0.0f ? 2.0f * halfHeight / size.y : 1.0f;
        position = ct->Position() + rotation * glm::vec3(0.0f, 0.0f, planeDistance);
    } else {
        // Centring on the screen puts the lower corner at world (0, 0), so world x and y equal
        // pixels.
        position =
            glm::vec3(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f, 0.0f);
    }

    Transform* t = transform();
    Transform* parent = t->Parent();
    // The target is a world pose, so the parent's position, rotation and scale are taken out
    // before it is stored as local values.
    glm::vec3 localPosition = parent ? parent->InverseTransformPoint(position) : position;
    glm::quat localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * rotation) : rotation;
    glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    glm::vec3 localScale{div(scale, parentScale.x), div(scale, parentScale.y), div(scale, parentScale.z)};
    // EventSystem::Walk calls this before testing a canvas and then compares transform versions,
    // so writing an unchanged value could make it recompute a still tree.
    if (t->LocalPosition() != localPosition) t->SetLocalPosition(localPosition);
    // Normalising again may move the last bit; a rotation that is already
    // there must not count as a change.
    glm::quat have = t->LocalRotation();
    if (std::fabs(have.x - localRotation.x) > 1e-7f || std::fabs(have.y - localRotation.y) > 1e-7f ||
        std::fabs(have.z - localRotation.z) > 1e-7f || std::fabs(have.w - localRotation.w) > 1e-7f)
        t->SetLocalRotation(localRotation);
    if (t->LocalScale() != localScale) t->SetLocalScale(localScale);
    if (rt) {
        rt->anchoredPosition = glm::vec2(t->LocalPosition());
        rt->syncedLocal_ = rt->anchoredPosition;
        rt->synced_ = true;
    }
}

}  // namespace engine
