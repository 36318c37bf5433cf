#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// A light, headless: its intensity, colour and range as state that tests read.
//
// Scene data: "intensity", "color", "range" (metres).
class Light final : public Component {
    ENGINE_COMPONENT(Light, Component)

public:
    static void Bind(ClassBuilder<Light>& b);

    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    engine::Color GetColor() const { return color; }
    void SetColor(const engine::Color& value) { color = value; }
    float Range() const { return range; }
    void SetRange(float metres) { range = metres; }

    float intensity = 1.0f;
    engine::Color color = engine::Color::White();
    float range = 10.0f;
};

}  // namespace engine
