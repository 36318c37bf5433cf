/*
 * Hands pooled indicators to the targets that join uITargets and moves the ones in use once a
 * frame. Collection events drive the pool: an added target takes a free entry or a fresh copy of
 * the template, and a removed one hides its indicator and frees the entry for reuse. LateUpdate
 * reads the camera and the area's corners once into a FrameView and passes that to Place for each
 * indicator that is in use and has a target. Awake has to run first, since it fills the world slot
 * that Instance reads and subscribes to the collection.
 */
#include "game/indicators/UITargetsOperator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

#include <glm/glm.hpp>

#include <cmath>

namespace {

// The world's operator slot. Unlike the scene singletons it never looks for
// another operator: a destroyed one simply reads as absent.
struct OperatorSlot {
    engine::Ref<UITargetsOperator> instance;
};

}  // namespace

void UITargetsOperator::Bind(engine::ClassBuilder<UITargetsOperator>& b) {
    b.Field("uITargetObject", &UITargetsOperator::uITargetObject)
        .Field("playerCamera", &UITargetsOperator::playerCamera)
        .Field("uITargets", &UITargetsOperator::uITargets)
        .Field("boundary", &UITargetsOperator::boundary)
        .Field("minPoint", &UITargetsOperator::minPoint)
        .Field("maxPoint", &UITargetsOperator::maxPoint)
        .Field("indicatorMovingSpeed", &UITargetsOperator::indicatorMovingSpeed);
}

engine::Ref<UITargetsOperator> UITargetsOperator::Instance() {
    engine::World* w = engine::World::Current();
    if (!w) return {};
    UITargetsOperator* op = w->Slots().Get<OperatorSlot>().instance.Get();
    // The slot is not cleared on destruction, so an operator already marked for it is filtered out
    // here while its pointer can still resolve.
    if (!op || op->IsPendingDestroy()) return {};
    return engine::Ref<UITargetsOperator>(op);
}

void UITargetsOperator::Awake() {
    engine::World* w = gameObject()->GetWorld();
    if (!w) w = engine::World::Current();
    if (w) w->Slots().Get<OperatorSlot>().instance = this;
    pooledUITargetObjects.clear();
    // Subscribed at creation rather than at start: a target that registers
    // in between would otherwise never get an indicator.
    uITargets.ItemAdded.Subscribe(this, &UITargetsOperator::OnTargetAdded);
    uITargets.ItemRemoved.Subscribe(this, &UITargetsOperator::OnTargetRemoved);
}

void UITargetsOperator::OnDestroy() {
    uITargets.ItemAdded.Unsubscribe(this, &UITargetsOperator::OnTargetAdded);
    uITargets.ItemRemoved.Unsubscribe(this, &UITargetsOperator::OnTargetRemoved);
}

engine::Ref<UITargetObject> UITargetsOperator::GetPooledUITargetObject() {
    for (std::size_t i = 0; i < pooledUITargetObjects.size(); ++i) {
        UITargetObjectPooled& entry = pooledUITargetObjects[i];
        // An indicator destroyed from outside leaves its entry behind; taking
        // it would leave the target without any indicator.
        if (entry.isActive || !entry.uITargetObject) continue;
        // Marked here rather than by the caller, so a second request made before this indicator is
        // set up cannot receive the same one.
        entry.isActive = true;
        return entry.uITargetObject;
    }
    // Looked at after the pool, so a missing template goes unreported for as long as released
    // indicators can be reused.
    UITargetObject* original = uITargetObject.Get();
    if (!original) {
        if (!warnedTemplate_)
            engine::Log::Error("UITargetsOperator: no indicator template (uITargetObject); targets get no indicator", this);
        warnedTemplate_ = true;
        return {};
    }
    engine::World* w = gameObject()->GetWorld();
    engine::Transform* parent = boundary ? boundary->transform() : nullptr;
    if (!parent && !warnedBoundary_)
        engine::Log::Error("UITargetsOperator: boundary is not set; new indicators are made outside any canvas", this);
    warnedBoundary_ = warnedBoundary_ || !parent;
    UITargetObject* copy = w ? w->Instantiate(*original, parent) : nullptr;
    if (!copy) return {};
    pooledUITargetObjects.push_back({engine::Ref<UITargetObject>(copy), true});
    return engine::Ref<UITargetObject>(copy);
}

UITargetsOperator::UITargetObjectPooled* UITargetsOperator::FindUITargetObjectForTarget(
    const engine::Ref<UITarget>& target) {
    // An entry in use wins over a released one that showed the same target
    // before, so a target held twice frees both of its indicators in turn.
    UITargetObjectPooled* released = nullptr;
    for (UITargetObjectPooled& entry : pooledUITargetObjects) {
        UITargetObject* indicator = entry.uITargetObject.Get();
        // Released indicators keep their last target, so a match alone does not mean the entry is
        // in use; isActive decides that.
        if (!indicator || indicator->uITarget != target) continue;
        if (entry.isActive) return &entry;
        if (!released) released = &entry;
    }
    return released;
}

void UITargetsOperator::OnTargetAdded(engine::Ref<UITarget> target) {
    engine::Ref<UITargetObject> indicator = GetPooledUITargetObject();
    if (!indicator) return;
    indicator->gameObject()->SetActive(true);
    indicator->SetUpUITarget(target);
}

void UITargetsOperator::OnTargetRemoved(engine::Ref<UITarget> target) {
    UITargetObjectPooled* entry = FindUITargetObjectForTarget(target);
    if (!entry) return;
    if (UITargetObject* indicator = entry->uITargetObject.Get()) indicator->gameObject()->SetActive(false);
    entry->isActive = false;
}

void UITargetsOperator::LateUpdate() {
    FrameView view;
    bool begun = false;
    // By index: a placement may add a target, which appends to the pool.
    for (std::size_t i = 0; i < pooledUITargetObjects.size(); ++i) {
        if (!pooledUITargetObjects[i].isActive) continue;
        UITargetObject* indicator = pooledUITargetObjects[i].uITargetObject.Get();
        if (!indicator || !indicator->uITarget) continue;
        // The view is read when the first indicator to place turns up, so an operator with none in
        // use logs nothing about its set-up. A failed read ends the whole pass, because the
        // remaining indicators would need the same camera and corners.
        if (!begun && !BeginFrame(view, true)) return;
        begun = true;
        Place(*indicator, view);
    }
}

bool UITargetsOperator::BeginFrame(FrameView& view, bool sharedLayout) {
    engine::Camera* camera = playerCamera.Get();
    engine::Transform* lo = minPoint.Get();
    engine::Transform* hi = maxPoint.Get();
    if (!camera || !lo || !hi) {
        if (!warnedSetUp_)
            engine::Log::Error(std::string("UITargetsOperator: ") +
                                   (!camera ? "playerCamera" : !lo ? "minPoint" : "maxPoint") +
                                   " is not set; indicators stay where they are",
                               this);
        warnedSetUp_ = true;
        return false;
    }
    warnedSetUp_ = false;  // told again should it break once more
    view.camera = camera;
    view.cameraPosition = camera->transform()->Position();
    view.lower = lo->Position();
    view.upper = hi->Position();
    view.layoutParent = nullptr;
    if (sharedLayout && boundary) {
        engine::Canvas* canvas = boundary->RootCanvas();
        // Bringing the boundary up to date once lets each arrow be laid out beneath it alone. On a
        // pixel-perfect canvas layoutParent stays null, and Place then asks for
        // GetPixelAdjustedRect instead.
        if (!canvas || !canvas->pixelPerfect) {
            boundary->Sync();
            view.layoutParent = boundary.Get();
        }
    }
    return true;
}

void UITargetsOperator::UpdateArrowPosition(UITargetObject& indicator) {
    if (!indicator.uITarget) return;
    FrameView view;
    // No shared layout for a single indicator: the boundary is not synced, and the arrow's
    // rectangle comes from GetPixelAdjustedRect.
    if (BeginFrame(view, false)) Place(indicator, view);
}

void UITargetsOperator::Place(UITargetObject& indicator, const FrameView& view) {
    UITarget* target = indicator.uITarget.Get();
    if (!target) return;
    engine::Camera* camera = view.camera;
    const glm::vec3 targetPosition = target->transform()->Position();
    indicator.SetDistanceWithPlayer(glm::distance(view.cameraPosition, targetPosition));

    const engine::Rect arrowRect =
        view.layoutParent ? indicator.ArrowRectUnder(*view.layoutParent) : indicator.GetPixelAdjustedRect();
    const float hw = arrowRect.width * 0.5f;
    const float hh = arrowRect.height * 0.5f;
    const glm::vec3& lower = view.lower;
    const glm::vec3& upper = view.upper;
    // The limits are drawn in by half the arrow's size, which leaves room for an arrow centred on
    // one of them. With corners (0, 0) and (1920, 1080) and a 100 by 60 arrow, x may run from 50
    // to 1870 and y from 30 to 1050.
    const float minX = lower.x + hw;
    const float maxX = upper.x - hw;
    const float minY = lower.y + hh;
    const float maxY = upper.y - hh;

    glm::vec3 screen = camera->WorldToScreenPoint(targetPosition);
    float x = screen.x;
    float y = screen.y;
    const float z = screen.z;
    const bool onScreen = z >= 0.0f && y <= maxY && y >= minY && x >= minX && x <= maxX;
    // With those limits, a target behind the camera that projects to (400, 800) is sent to (1870,
    // 30). One in front but outside the limits keeps its coordinates and is clamped below.
    if (!onScreen && z < 0.0f) {
        // Behind the camera the projection is mirrored: send it to the far
        // side, into a corner of the limits.
        x = x < upper.x * 0.5f ? maxX : minX;
        y = y < upper.y * 0.5f ? maxY : minY;
    }
    indicator.SetEnableArrow(!onScreen);
    indicator.SetEnableTargetImage(onScreen);

    const float cx = x < minX ? minX : (x > maxX ? maxX : x);
    const float cy = y < minY ? minY : (y > maxY ? maxY : y);
    // Exact comparison works because the clamp returns the limit itself. x is tested before y, so
    // a corner gets a sideways arrow: (1870, 30) turns it by -90 degrees. Strictly inside the
    // limits the arrow is hidden and keeps its last angle.
    if (cx == minX) indicator.SetUpArrowRotation(0.0f, 0.0f, 90.0f);
    else if (cx == maxX) indicator.SetUpArrowRotation(0.0f, 0.0f, -90.0f);
    else if (cy == minY) indicator.SetUpArrowRotation(0.0f, 0.0f, 180.0f);
    else if (cy == maxY) indicator.SetUpArrowRotation(0.0f, 0.0f, 0.0f);

    const glm::vec3 destination{cx, cy, z};
    // A target whose projection is not a number has nowhere to be shown.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(z)) return;
    engine::Transform* place = indicator.transform();
    const glm::vec3 current = place->Position();
    // Written as a negation so that a speed that is not a number takes this branch too.
    if (!(indicatorMovingSpeed > 0.0f)) {
        if (!warnedSpeed_)
            engine::Log::Warning("UITargetsOperator: indicatorMovingSpeed is 0 or less; indicators are placed at once",
                                 this);
        warnedSpeed_ = true;
        place->SetPosition(destination);
        return;
    }
    const glm::vec3 offset = destination - current;
    const float gap = glm::length(offset);
    // A gap of one step or less lands exactly on the destination; a longer one is cut to a single
    // step. At speed 50 an offset of (300, 400, 0) has a gap of 500 and is scaled by 0.1, a move
    // of (30, 40, 0). Depth counts towards the gap as well. The negated test also sends an
    // indicator whose own position is not a number straight to the destination.
    if (current == destination || !(gap > indicatorMovingSpeed)) place->SetPosition(destination);
    else place->SetPosition(current + offset * (indicatorMovingSpeed / gap));
}
