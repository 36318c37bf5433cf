#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

// A spot shines a cone along its object's forward axis, a directional light
// shines along that axis everywhere, a point light all round.
enum class LightType : int { Spot = 0, Directional = 1, Point = 2 };

// A light: its kind, intensity, colour and range, which the drawing side
// shades with and tests read.
//
// Scene data: "type" (Spot, Directional, Point), "intensity", "color",
// "range" (metres), "spotAngle" (degrees, the whole cone).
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
    LightType type = LightType::Point;
    float spotAngle = 30.0f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LightType, {engine::LightType::Spot, "Spot"},
                  {engine::LightType::Directional, "Directional"}, {engine::LightType::Point, "Point"})
