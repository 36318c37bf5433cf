#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Tints an object's outline glow with a random hue, fully saturated, fully
// bright and opaque.
class HighlightColorRandomizer : public engine::Component {
    ENGINE_COMPONENT(HighlightColorRandomizer, engine::Component)

public:
    static void Bind(engine::ClassBuilder<HighlightColorRandomizer>& b);

    void Listener_RandomizeInnerGlow(engine::GameObject* obj);
};
