/*
 * Writes fillAmount into the line's gradient at every update.
 */
#include "game/enemies/FadeLineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"

void FadeLineRenderer::Bind(engine::ClassBuilder<FadeLineRenderer>& b) {
    // The fill shows on the line while the scene is edited too.
    b.RunInEditMode().Field("fillAmount", &FadeLineRenderer::fillAmount);
}

void FadeLineRenderer::Update() {
    // Looked up until found, so a line added later is picked up.
    if (!line_) line_ = GetComponent<engine::LineRenderer>();
    engine::LineRenderer* line = line_.Get();
    // This is a local copy; the moved key reaches the line only through SetColorGradient below.
    engine::Gradient gradient = line ? line->ColorGradient() : engine::Gradient{};
    if (!line || gradient.alphaKeys.size() < 2) {
        if (!reported_) engine::Log::Error("FadeLineRenderer: needs a line whose gradient has two alpha keys", this);
        reported_ = true;
        return;
    }
    // Rearms the error, so a line that becomes unusable later is logged again.
    reported_ = false;
    gradient.alphaKeys[1].time = fillAmount;
    line->SetColorGradient(gradient);
}
