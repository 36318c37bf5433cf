#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/flow/BodyColorData.h"

#include <string>

// The customization screen's colour picker: moving the slider picks the
// colour of the gradient picture at the slider's place, tints the handle
// with it and raises OnColorChanged with the picked record. Its record
// `Data` is the hero's body colour as stored under the settings store's
// body-colour key.
class SliderColorPicker : public engine::Component {
    ENGINE_COMPONENT(SliderColorPicker, engine::Component)

public:
    // The picked colour and the slider position it was picked at.
    using Data = BodyColorData;

    static void Bind(engine::ClassBuilder<SliderColorPicker>& b);

    // Puts the slider at the record's place; a change of the slider's value
    // picks the colour there.
    void SetUp(const Data& data);
    const Data& SelectedData() const { return selectedData; }

    // The slider's listener while the picker is enabled: picks the colour
    // at `sliderValue` (its share of the slider's maximum, 0 for a maximum
    // of 0 or less) from the gradient, bilinear. A gradient that cannot be
    // read picks nothing; the first such pick writes one error line.
    void PickColor(float sliderValue);

    engine::Ref<engine::Image> colorToPickFrom;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> handle;
    Data selectedData;
    // Raised after every pick with `selectedData`, the same record each time.
    engine::Event<const Data&> OnColorChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool reportedUnreadable_ = false;
};
