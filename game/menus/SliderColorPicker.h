#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <string>

// The customization screen's colour picker. Its record `Data` is the hero's
// body colour as stored under the settings store's body-colour key.
class SliderColorPicker : public engine::Component {
    ENGINE_COMPONENT(SliderColorPicker, engine::Component)

public:
    // The picked colour and the slider position it was picked at.
    struct Data {
        float sliderValue = 0.0f;
        engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};

        template <class V>
        void Visit(V& v) {
            v("sliderValue", sliderValue);
            v("color", color);
        }

        // The record's JSON text, also written to the debug log as one line.
        std::string ToJson() const;
        // Text that is not JSON, or whose members are of the wrong kind,
        // reads as the default body colour rather than failing the caller.
        static Data FromJson(const std::string& json);
        static Data DefaultBodyColor();
    };
};
