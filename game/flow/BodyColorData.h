#pragma once

#include "engine/core/Color.h"

#include <string>

// The hero's body colour as stored under the settings store's body-colour
// key: the picked colour and the place of the customization screen's slider
// it was picked at (that picker names it SliderColorPicker::Data).
struct BodyColorData {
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
    static BodyColorData FromJson(const std::string& json);
    static BodyColorData DefaultBodyColor();
};
