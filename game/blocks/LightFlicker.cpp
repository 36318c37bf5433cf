/*
 * Varies a light and the emission of a renderer's material together. Each Update advances one
 * timer, lets the chosen mode turn it into an intensity, and applies that same value to both. The
 * material and its base colour come from Start; without them the light still flickers alone. Both
 * modes share the timer but restart it by different rules.
 */
#include "game/blocks/LightFlicker.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Time.h"

void LightFlicker::Bind(engine::ClassBuilder<LightFlicker>& b) {
    b.Field("flickeringLight", &LightFlicker::flickeringLight)
        .Field("flickeringRenderer", &LightFlicker::flickeringRenderer)
        .Field("flickerMode", &LightFlicker::flickerMode)
        .Field("lightIntensityMin", &LightFlicker::lightIntensityMin)
        .Field("lightIntensityMax", &LightFlicker::lightIntensityMax)
        .Field("flickerDuration", &LightFlicker::flickerDuration)
        .Field("intensityCurve", &LightFlicker::intensityCurve);
}

int LightFlicker::k_EmissionColorID() {
    // Looked up on the first call and then shared by all instances.
    static const int id = engine::Material::PropertyToID(k_EmissiveColorName);
    return id;
}

void LightFlicker::ReportOnce(bool& reported, const char* what) {
    // Each problem has its own flag, so one that lasts is logged once per component instead of on
    // every frame.
    if (reported) return;
    reported = true;
    engine::Log::Error(std::string("LightFlicker: ") + what, this);
}

void LightFlicker::Start() {
    engine::Renderer* r = flickeringRenderer.Get();
    if (!r) return;  // reported by the first frame
    // The renderer's own copy, so the flicker stays on this renderer.
    m_FlickeringMaterial = r->GetMaterial();
    if (!m_FlickeringMaterial) return;
    m_FlickeringMaterial->EnableKeyword(k_EmissionName);
    // The colour is read once as the base. Update scales from it each time; scaling the material's
    // current colour instead would compound the factor frame after frame.
    m_EmissionColor = m_FlickeringMaterial->GetColor(k_EmissionColorID());
}

void LightFlicker::Update() {
    m_Timer += engine::Time::DeltaTime();
    if (flickerMode == FlickerMode::Random)
        ChangeRandomFlickerLightIntensity();
    else
        ChangeAnimatedFlickerLightIntensity();

    // What is there flickers; what is missing is reported once.
    if (engine::Light* light = flickeringLight.Get())
        light->SetIntensity(m_FlickerLightIntensity);
    else
        ReportOnce(reportedNoLight_, "no light to flicker");
    // Both are tested because the renderer can go away after Start while the material is still
    // held here.
    if (!flickeringRenderer || !m_FlickeringMaterial) {
        ReportOnce(reportedNoRenderer_, "no renderer with a material to light up");
        return;
    }
    const float k = m_FlickerLightIntensity * k_LightIntensityToEmission;
    const engine::Color& c = m_EmissionColor;
    m_FlickeringMaterial->SetColor(k_EmissionColorID(), engine::Color(c.r * k, c.g * k, c.b * k, c.a * k));
}

void LightFlicker::ChangeRandomFlickerLightIntensity() {
    // Reset rather than reduced: each intensity holds for whole frames.
    if (m_Timer >= flickerDuration) {
        m_FlickerLightIntensity = engine::Random::Range(lightIntensityMin, lightIntensityMax);
        // The overshoot is dropped: with a duration of 0.1 s and frames of 0.04 s, a new value
        // comes on every third frame, at 0.12 s.
        m_Timer = 0.0f;
    }
}

void LightFlicker::ChangeAnimatedFlickerLightIntensity() {
    // This also protects the key access below, since back() and front() on an empty list are
    // undefined.
    if (intensityCurve.KeyCount() == 0) {
        ReportOnce(reportedNoKeys_, "the intensity curve has no keys");
        return;
    }
    m_FlickerLightIntensity = intensityCurve.Evaluate(m_Timer);
    const auto& keys = intensityCurve.Keys();
    // Wraps after evaluating, so the end of the curve is shown before it restarts. The timer
    // returns to the first key's time, not to zero: keys from 0.5 to 2 loop over that span alone.
    if (m_Timer >= keys.back().time) m_Timer = keys.front().time;
}
