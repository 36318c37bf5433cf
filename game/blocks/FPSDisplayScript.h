#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Shows the frame rate on the text label of its own object: the frames of the
// last window of just over one second, rewritten every frame. The window is
// measured in real seconds since start-up, so neither a scene load nor a pause
// holds the shown value. The label's object is kept across scene loads; a
// second display made by loading its scene again removes itself, so labels do
// not pile up.
class FPSDisplayScript : public engine::Component {
    ENGINE_COMPONENT(FPSDisplayScript, engine::Component)

public:
    float timeA = 0.0f;  // real seconds since start-up when the window began
    int fps = 0;         // frames counted in this window
    int lastFPS = 0;     // the last whole window's count, shown
    engine::Ref<engine::Text> text;

    void Start() override;
    void Update() override;
};
