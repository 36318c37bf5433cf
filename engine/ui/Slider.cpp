/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the track's width, then a value, and reaches Set like the other
 * setters do. Set limits the value, updates the visuals and raises the event, in that order.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {

void Slider::Bind(ClassBuilder<Slider>& b) {
    b.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Event("onValueChanged", &Slider::onValueChanged)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
    b.Handler("SetValue", &Slider::SetValue);
}

float Slider::ClampValue(float v) const {
    v = Mathf::Clamp(v, minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    // The comparison uses the limited value: at a maximum of 1 with the value already 1, asking
    // for 5 changes nothing and raises no event.
    if (value == clamped) return;
    value = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

void Slider::SetMinValue(float v) {
    if (minValue == v) return;
    minValue = v;
    // Brings the value into the new range and notifies if that moved it: a value of 2 becomes 3
    // when the minimum rises to 3.
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (maxValue == v) return;
    maxValue = v;
    Set(value, true);
    // Set returns early when the value still fits, yet its place has moved: 5 sits at 0.5 in 0 to
    // 10 but at 0.25 in 0 to 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (wholeNumbers == v) return;
    wholeNumbers = v;
    Set(value, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // A range without length has no place in between; it shows as the minimum.
    if (minValue == maxValue) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minValue, maxValue, v));
}

void Slider::OnEnable() {
    // Scene data may hold a value outside the range; bring it in quietly.
    Set(value, false);
    // Needed even when the value was in range, since Set then leaves the visuals untouched.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Only the horizontal anchors follow the value; the vertical ones keep what the scene gave
        // them.
        fill->SetAnchorMin({0.0f, fill->AnchorMin().y});
        fill->SetAnchorMax({n, fill->AnchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchorMin({n, handle->AnchorMin().y});
        handle->SetAnchorMax({n, handle->AnchorMax().y});
    }
}

void Slider::UpdateDrag(PointerEventData& eventData) {
    // The track is the handle's (or the fill's) parent, else the slider itself.
    RectTransform* track = nullptr;
    // The handle's parent is tried first; a part whose parent has no rect transform is passed
    // over.
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()})
        if (part && part->transform()->Parent())
            if ((track = part->transform()->Parent()->gameObject()->GetComponent<RectTransform>())) break;
    if (!track) track = gameObject()->GetComponent<RectTransform>();
    if (!track) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                  eventData.pressEventCamera.Get(), local))
        return;
    Rect r = track->GetRect();
    if (r.width <= 0.0f) return;
    // r.x is the left edge relative to the pivot. With a centred pivot and width 200 it is -100,
    // so local.x = 50 gives 150 / 200 = 0.75. Clamping holds the slider at an end while the
    // pointer is dragged past it.
    SetNormalizedValue(Mathf::Clamp01((local.x - r.x) / r.width));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) UpdateDrag(eventData);
}

}  // namespace engine
