/*
 * Gives an object's outline a fully saturated, full-value inner glow whose hue alone is random.
 */
#include "game/story/HighlightColorRandomizer.h"

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/render/OutlineEffect.h"

void HighlightColorRandomizer::Bind(engine::ClassBuilder<HighlightColorRandomizer>& b) {
    b.Handler("Listener_RandomizeInnerGlow", &HighlightColorRandomizer::Listener_RandomizeInnerGlow);
}

void HighlightColorRandomizer::Listener_RandomizeInnerGlow(engine::GameObject* obj) {
    // A null object, or one without an outline, is passed over with no log line.
    if (!obj) return;
    auto* outline = obj->GetComponent<engine::OutlineEffect>();
    if (!outline) return;
    engine::Color c = engine::Color::HSVToRGB(engine::Random::Value(), 1.0f, 1.0f);
    // Alpha is set explicitly, so opacity does not depend on the conversion.
    c.a = 1.0f;
    outline->SetInnerGlowColor(c);
}
