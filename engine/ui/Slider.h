#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum, set by code or by pressing and
// dragging along the slider from left (minimum) to right (maximum).
// onValueChanged is raised only when the value really changes.
class Slider : public Selectable, public PointerDownHandler, public DragHandler {
    ENGINE_COMPONENT(Slider, Selectable)

public:
    static void Bind(ClassBuilder<Slider>& b);

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float MinValue() const { return minValue; }
    void SetMinValue(float v);
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool v);
    // The value's place between minimum (0) and maximum (1).
    float NormalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEnable() override;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    BindableEvent<float> onValueChanged;
    // Optional visuals: the fill is stretched to the value, the handle placed at it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& eventData);
};

}  // namespace engine
