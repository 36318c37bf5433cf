#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

// Replaces the scene's ambient light while enabled, and puts back what was
// there when disabled (unless told to leave the override in place).
class OverrideEnvironmentLightSettings : public engine::Component {
    ENGINE_COMPONENT(OverrideEnvironmentLightSettings, engine::Component)

public:
    static void Bind(engine::ClassBuilder<OverrideEnvironmentLightSettings>& b);

    bool revertOnDisable = true;
    engine::Color ambientSkyColor;
    engine::AmbientMode ambientMode = engine::AmbientMode::Skybox;
    // The scene's values when last enabled.
    engine::AmbientMode originalAmbientMode = engine::AmbientMode::Skybox;
    engine::Color originalAmbientSkyColor;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
