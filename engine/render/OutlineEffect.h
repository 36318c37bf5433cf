#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// The outline that marks an object the player should notice, headless: the
// state only. Objectives switch it on for the objects they point at; the
// inner glow, when switched on, tints the object's own surface inside the
// outline: its colour's alpha is how strongly.
//
// Scene data: "highlighted", "innerGlow", "innerGlowColor", "outlineColor".
class OutlineEffect final : public Component {
    ENGINE_COMPONENT(OutlineEffect, Component)

public:
    static void Bind(ClassBuilder<OutlineEffect>& b);
    // Whether each change of the highlighted state is a debug log line (for --verbose).
    static void SetLogChanges(bool on);

    bool Highlighted() const { return highlighted; }
    void SetHighlighted(bool value);
    Color InnerGlowColor() const { return innerGlowColor; }
    void SetInnerGlowColor(const Color& c) { innerGlowColor = c; }
    Color OutlineColor() const { return outlineColor; }
    void SetOutlineColor(const Color& c) { outlineColor = c; }
    // Drawn: highlighted, enabled and on an active object.
    bool IsShown() const { return highlighted && IsActiveAndEnabled(); }

    bool highlighted = false;
    bool innerGlow = false;
    Color innerGlowColor = Color::White();
    Color outlineColor = Color::White();
};

}  // namespace engine
