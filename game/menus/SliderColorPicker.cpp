/*
 * Samples a gradient texture at the slider's position and publishes the colour found there. Slider
 * changes drive PickColor while the component is enabled, and SetUp uses the same path by moving
 * the slider. Each successful pick updates selectedData before raising the event, so listeners and
 * SelectedData agree.
 */
#include "game/menus/SliderColorPicker.h"

#include "engine/core/JsonUtility.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "game/flow/GameConstants.h"

#include <algorithm>

void SliderColorPicker::Bind(engine::ClassBuilder<SliderColorPicker>& b) {
    b.Field("colorToPickFrom", &SliderColorPicker::colorToPickFrom)
        .Field("slider", &SliderColorPicker::slider)
        .Field("handle", &SliderColorPicker::handle)
        .Field("selectedData", &SliderColorPicker::selectedData);
}

void SliderColorPicker::OnEnable() {
    if (engine::Slider* s = slider.Get()) s->onValueChanged.AddListener(this, &SliderColorPicker::PickColor);
}

void SliderColorPicker::OnDisable() {
    if (engine::Slider* s = slider.Get()) s->onValueChanged.RemoveListener(this, &SliderColorPicker::PickColor);
}

void SliderColorPicker::SetUp(const Data& data) {
    if (engine::Slider* s = slider.Get()) s->SetValue(data.sliderValue);
}

void SliderColorPicker::PickColor(float sliderValue) {
    const engine::Image* image = colorToPickFrom.Get();
    const engine::Texture2D* texture = image && image->GetSprite() ? image->GetSprite()->Texture().get() : nullptr;
    // An unreadable gradient leaves the handle and the last selection as they were and raises no
    // event. The flag keeps a dragged slider from logging on every change.
    if (!texture || !texture->IsReadable()) {
        if (!reportedUnreadable_) {
            reportedUnreadable_ = true;
            engine::Log::Error("The colour picker's gradient has no readable picture; no colour is picked.", this);
        }
        return;
    }
    const float maximum = slider ? slider->MaxValue() : 0.0f;
    // Along the gradient only: a slider reaching below 0 takes its first colour.
    const float u = maximum > 0.0f ? std::clamp(sliderValue / maximum, 0.0f, 1.0f) : 0.0f;
    // Sampled along the middle row: a value of 0.5 on a slider with maximum 2 reads u = 0.25, v =
    // 0.5.
    const engine::Color picked = texture->GetPixelBilinear(u, 0.5f);
    if (engine::Image* h = handle.Get()) h->SetColor(picked);
    // The raw slider value is kept, not u, because SetUp hands it straight back to the slider.
    selectedData.sliderValue = sliderValue;
    selectedData.color = picked;
    OnColorChanged.Raise(selectedData);
}
