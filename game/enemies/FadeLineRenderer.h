#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"

// Moves the fade point of its line (the gradient's second alpha key) to a
// fill amount, so a line can fill up or drain; also while the scene is edited.
class FadeLineRenderer : public engine::Component {
    ENGINE_COMPONENT(FadeLineRenderer, engine::Component)

public:
    static void Bind(engine::ClassBuilder<FadeLineRenderer>& b);

    float fillAmount = 1.0f;  // 0..1 along the line

    void Update() override;

private:
    engine::Ref<engine::LineRenderer> line_;
    bool reported_ = false;
};
