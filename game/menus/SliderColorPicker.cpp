#include "game/menus/SliderColorPicker.h"

#include "engine/core/JsonUtility.h"
#include "engine/core/Log.h"
#include "game/flow/GameConstants.h"

std::string SliderColorPicker::Data::ToJson() const {
    std::string text = engine::JsonUtility::ToJson(*this);
    engine::Log::Debug(text);
    return text;
}

SliderColorPicker::Data SliderColorPicker::Data::DefaultBodyColor() {
    Data d;
    d.sliderValue = 0.4738672f;
    d.color = engine::Color(238.0f / 255.0f, 39.0f / 255.0f, 44.0f / 255.0f, 1.0f);
    return d;
}

SliderColorPicker::Data SliderColorPicker::Data::FromJson(const std::string& json) {
    std::string error;
    auto record = engine::JsonUtility::FromJson<Data>(json, &error);
    if (!record) {
        engine::Log::Warning("Body colour text is not a colour record (" + error + "); using the default colour.");
        return DefaultBodyColor();
    }
    return *record;
}
