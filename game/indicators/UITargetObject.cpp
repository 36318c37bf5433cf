/*
 * Dresses one indicator from a target and adjusts it afterwards. SetUpUITarget copies the target's
 * sprites, colour and size into the widgets and stores needArrow, which the arrow and icon
 * switches consult, so it has to run before them. Arrow angles and rect transforms are remembered
 * between calls to save repeated work.
 */
#include "game/indicators/UITargetObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextUtility.h"

void UITargetObject::Bind(engine::ClassBuilder<UITargetObject>& b) {
    b.Field("targetImage", &UITargetObject::targetImage)
        .Field("arrow", &UITargetObject::arrow)
        .Field("animationImage", &UITargetObject::animationImage)
        .Field("distanceText", &UITargetObject::distanceText)
        .Field("uITarget", &UITargetObject::uITarget)
        .Field("needArrow", &UITargetObject::needArrow);
}

bool UITargetObject::Validate(std::string& error) const {
    // Every indicator shows all four widgets: one missing is a fault of the
    // template, better told at load than found as a blank indicator in play.
    const char* missing = !targetImage      ? "targetImage"
                          : !arrow          ? "arrow"
                          : !animationImage ? "animationImage"
                          : !distanceText   ? "distanceText"
                                            : nullptr;
    if (!missing) return true;
    error = std::string("field \"") + missing + "\" is not set; an indicator needs its icon, arrow, animated layer and distance label";
    return false;
}

// A null target is still stored, but the widgets keep the look of the previous one.
void UITargetObject::SetUpUITarget(engine::Ref<UITarget> target) {
    uITarget = target;
    UITarget* t = target.Get();
    if (!t) return;
    if (engine::Image* icon = targetImage.Get()) {
        icon->SetSprite(t->targetSprite);
        // This is the component's own flag, apart from the object's active state that
        // SetEnableTargetImage changes, so that setter does not bring back an icon without a
        // sprite.
        icon->SetEnabled(static_cast<bool>(t->targetSprite));
        icon->SetColor(t->color);
    }
    if (engine::Image* a = arrow.Get()) a->SetSprite(t->arrowSprite);
    engine::Image* layer = animationImage.Get();
    if (layer) {
        layer->SetSprite(t->animationSprite);
        layer->gameObject()->SetActive(static_cast<bool>(t->animationSprite));
    }
    if (engine::Text* label = distanceText.Get()) label->gameObject()->SetActive(t->needDistance);
    if (layer) layer->SetColor(t->color);
    needArrow = t->needArrow;
    transform()->SetLocalScale(glm::vec3(t->size));
}

void UITargetObject::SetUpArrowRotation(float x, float y, float z) {
    engine::Image* a = arrow.Get();
    if (!a) return;
    engine::Transform* t = a->transform();
    const glm::vec3 angles{x, y, z};
    // Skips the write when the angles are the same and the transform's version is still the one
    // noted after the last write; a change made elsewhere shows in the version and forces a new
    // write.
    if (arrowStamp_ != 0 && t->Version() == arrowStamp_ && angles == arrowAngles_) return;
    t->SetLocalEulerAngles(angles);
    arrowAngles_ = angles;
    // Read after the write, so the stamp covers the version that the write itself leaves behind.
    arrowStamp_ = t->Version();
}

engine::Rect UITargetObject::GetPixelAdjustedRect() const {
    engine::Image* a = arrow.Get();
    return a ? a->GetRectTransform()->PixelAdjustedRect() : engine::Rect{};
}

engine::Rect UITargetObject::ArrowRectUnder(engine::RectTransform& parent) {
    engine::Image* a = arrow.Get();
    if (!a) return {};
    if (!ownRect_) ownRect_ = GetComponent<engine::RectTransform>();
    if (!arrowRect_) arrowRect_ = a->GetComponent<engine::RectTransform>();
    engine::RectTransform* own = ownRect_.Get();
    engine::RectTransform* arrowRect = arrowRect_.Get();
    // The shorter way fits only the direct chain of parent, indicator and arrow; with a level in
    // between, syncing these two rects would pass over it.
    if (!own || !arrowRect || transform()->Parent() != parent.transform() || a->transform()->Parent() != transform())
        return GetPixelAdjustedRect();
    // The indicator comes first because the arrow's rect is synced against its cached rect.
    own->SyncUnder(&parent.CachedRect());
    arrowRect->SyncUnder(&own->CachedRect());
    return arrowRect->CachedRect();
}

// With needArrow off the arrow stays hidden even when value is true.
void UITargetObject::SetEnableArrow(bool value) {
    if (engine::Image* a = arrow.Get()) a->gameObject()->SetActive(value && needArrow);
}

// With needArrow on, false hides the icon; with it off the icon's object stays active for either
// value, as no arrow would take its place.
void UITargetObject::SetEnableTargetImage(bool value) {
    if (engine::Image* icon = targetImage.Get()) icon->gameObject()->SetActive(value || !needArrow);
}

void UITargetObject::SetDistanceWithPlayer(float value) {
    if (engine::Text* label = distanceText.Get()) label->SetText(engine::FormatWholeNumber(value, 2) + " M");
}
