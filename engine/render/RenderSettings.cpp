/*
 * Stores the ambient light mode and sky colour in the current world's slots, so each world has its
 * own. Getters go through Read and setters through Write, and the two differ when there is no
 * world: reads give the defaults, while writes are dropped.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdio>

namespace engine {

namespace {
struct RenderSettingsState {
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSkyColor = RenderSettings::kDefaultAmbientSkyColor;
};

const RenderSettingsState kDefaults;
// Outside the world's state, so the switch holds across worlds.
bool g_logChanges = false;

const RenderSettingsState& Read() {
    World* w = World::Current();
    return w ? w->Slots().Get<RenderSettingsState>() : kDefaults;
}
RenderSettingsState* Write() {
    World* w = World::Current();
    return w ? &w->Slots().Get<RenderSettingsState>() : nullptr;
}
}  // namespace

void RenderSettings::SetLogChanges(bool on) {
    g_logChanges = on;
}

AmbientMode RenderSettings::GetAmbientMode() {
    return Read().ambientMode;
}

void RenderSettings::SetAmbientMode(AmbientMode mode) {
    RenderSettingsState* s = Write();
    // Returning on an equal value keeps the log to real changes.
    if (!s || s->ambientMode == mode) return;
    s->ambientMode = mode;
    if (g_logChanges) Log::Debug("Ambient light: mode " + EnumName(mode));
}

Color RenderSettings::AmbientSkyColor() {
    return Read().ambientSkyColor;
}

void RenderSettings::SetAmbientSkyColor(const Color& color) {
    RenderSettingsState* s = Write();
    if (!s || s->ambientSkyColor == color) return;
    s->ambientSkyColor = color;
    if (g_logChanges) {
        char text[96];
        // snprintf cuts the text to the buffer if extreme values make it too long.
        std::snprintf(text, sizeof text, "Ambient light: sky colour (%.3f, %.3f, %.3f, %.3f)", color.r, color.g,
                      color.b, color.a);
        Log::Debug(text);
    }
}

}  // namespace engine
