/*
 * Holds the outline's state and reports changes to it: SetHighlighted ignores a repeated value, so
 * a logged line marks a real change. The logging switch is shared by all outlines, while Bind
 * opens the fields and the SetHighlighted handler to scene data.
 */
#include "engine/render/OutlineEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"

namespace engine {

namespace {
bool g_logChanges = false;
}  // namespace

void OutlineEffect::SetLogChanges(bool on) {
    g_logChanges = on;
}

void OutlineEffect::SetHighlighted(bool value) {
    if (value == highlighted) return;
    highlighted = value;
    if (g_logChanges)
        Log::Debug("Outline on " + gameObject()->Path() + (value ? ": highlighted" : ": not highlighted"), this);
}

void OutlineEffect::Bind(ClassBuilder<OutlineEffect>& b) {
    b.Field("highlighted", &OutlineEffect::highlighted)
        .Field("innerGlow", &OutlineEffect::innerGlow)
        .Field("innerGlowColor", &OutlineEffect::innerGlowColor)
        .Field("outlineColor", &OutlineEffect::outlineColor)
        .Handler("SetHighlighted", &OutlineEffect::SetHighlighted);
}

}  // namespace engine
