/*
 * Turns a body colour record into JSON text and back, and supplies the record that stands in when
 * the text cannot be read.
 */
#include "game/flow/BodyColorData.h"

#include "engine/core/JsonUtility.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"

std::string BodyColorData::ToJson() const {
    std::string text = engine::JsonUtility::ToJson(*this);
    engine::Log::Debug(text);
    return text;
}

BodyColorData BodyColorData::DefaultBodyColor() {
    BodyColorData d;
    // Keep equal to GameConstants::DefaultBodyColorJson, so that an unset preference and
    // unreadable text give the same colour.
    d.sliderValue = 0.4738672f;
    d.color = engine::Color(238.0f / 255.0f, 39.0f / 255.0f, 44.0f / 255.0f, 1.0f);
    return d;
}

BodyColorData BodyColorData::FromJson(const std::string& json) {
    std::string error;
    auto record = engine::JsonUtility::FromJson<BodyColorData>(json, &error);
    if (!record) {
        engine::Log::Warning("Body colour text is not a colour record (" + error + "); using the default colour.");
        return DefaultBodyColor();
    }
    return *record;
}
