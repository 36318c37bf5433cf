#pragma once

#include <memory>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// Makes a light flicker, and the emission of a renderer's material with it:
// random intensities each held for a while, or intensities along a looping
// curve.
class LightFlicker : public engine::Component {
    ENGINE_COMPONENT(LightFlicker, engine::Component)

public:
    enum class FlickerMode : int { Random = 0, AnimationCurve = 1 };

    static void Bind(engine::ClassBuilder<LightFlicker>& b);

    static constexpr const char* k_EmissiveColorName = "_EmissionColor";
    static constexpr const char* k_EmissionName = "_Emission";
    static constexpr float k_LightIntensityToEmission = 2.0f / 3.0f;
    // The emission colour's property id, resolved once for the class.
    static int k_EmissionColorID();

    engine::Ref<engine::Light> flickeringLight;
    engine::Ref<engine::Renderer> flickeringRenderer;
    FlickerMode flickerMode = FlickerMode::Random;
    float lightIntensityMin = 1.25f;
    float lightIntensityMax = 2.25f;
    float flickerDuration = 0.075f;  // seconds one random intensity holds
    engine::AnimationCurve intensityCurve;

    // Run-time state.
    std::shared_ptr<engine::Material> m_FlickeringMaterial;
    engine::Color m_EmissionColor;
    float m_Timer = 0.0f;  // seconds since the last random change, or the place on the curve
    float m_FlickerLightIntensity = 0.0f;

    void Start() override;
    void Update() override;

private:
    void ChangeRandomFlickerLightIntensity();
    void ChangeAnimatedFlickerLightIntensity();
    // One error line for each missing piece, not one a frame.
    void ReportOnce(bool& reported, const char* what);

    bool reportedNoLight_ = false;
    bool reportedNoRenderer_ = false;
    bool reportedNoKeys_ = false;
};

ENGINE_ENUM_NAMES(LightFlicker::FlickerMode, {LightFlicker::FlickerMode::Random, "Random"},
                  {LightFlicker::FlickerMode::AnimationCurve, "AnimationCurve"})
