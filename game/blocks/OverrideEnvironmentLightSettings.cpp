/*
 * Saves the ambient mode and sky colour on enabling, writes its own pair, and restores the saved
 * one on disabling. If two of these overlap, the second saves the first one's values, so they must
 * be disabled in reverse order to unwind.
 */
#include "game/blocks/OverrideEnvironmentLightSettings.h"

#include "engine/core/SerialTypes.h"

void OverrideEnvironmentLightSettings::Bind(engine::ClassBuilder<OverrideEnvironmentLightSettings>& b) {
    b.Field("revertOnDisable", &OverrideEnvironmentLightSettings::revertOnDisable)
        .Field("ambientSkyColor", &OverrideEnvironmentLightSettings::ambientSkyColor)
        .Field("ambientMode", &OverrideEnvironmentLightSettings::ambientMode);
}

void OverrideEnvironmentLightSettings::OnEnable() {
    // Both values are read before the setters run; otherwise the override would be saved as the
    // original.
    originalAmbientMode = engine::RenderSettings::GetAmbientMode();
    originalAmbientSkyColor = engine::RenderSettings::AmbientSkyColor();
    engine::RenderSettings::SetAmbientMode(ambientMode);
    engine::RenderSettings::SetAmbientSkyColor(ambientSkyColor);
}

void OverrideEnvironmentLightSettings::OnDisable() {
    if (!revertOnDisable) return;
    engine::RenderSettings::SetAmbientMode(originalAmbientMode);
    engine::RenderSettings::SetAmbientSkyColor(originalAmbientSkyColor);
}
