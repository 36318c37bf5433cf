/*
 * Moves a clock along changeCurve every frame and writes the scaled result as the texture offset
 * of a private material. The setup is checked afresh in each Update, so a renderer, material or
 * curve supplied late starts the scrolling.
 */
#include "game/blocks/MaterialOffsetChanger.h"

#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Time.h"

void MaterialOffsetChanger::Bind(engine::ClassBuilder<MaterialOffsetChanger>& b) {
    b.Field("changeCurve", &MaterialOffsetChanger::changeCurve)
        .Field("_renderer", &MaterialOffsetChanger::_renderer)
        .Field("offsetEffect", &MaterialOffsetChanger::offsetEffect);
}

// A different fault is written at once, even with no good frame in between.
void MaterialOffsetChanger::Report(const std::string& fault) {
    if (fault == reported_) return;
    reported_ = fault;
    engine::Log::Error(fault, this);
}

void MaterialOffsetChanger::Update() {
    engine::Renderer* renderer = _renderer.Get();
    if (!renderer) return Report("MaterialOffsetChanger: no renderer to scroll");
    if (changeCurve.KeyCount() == 0) return Report("MaterialOffsetChanger: the curve has no keys");
    if (!material) {
        std::shared_ptr<engine::Material> shared = renderer->SharedMaterial();
        if (!shared) return Report("MaterialOffsetChanger: the renderer has no material");
        material = std::make_shared<engine::Material>(*shared);
        renderer->SetSharedMaterial(material);
    }
    reported_.clear();
    currentTime += engine::Time::DeltaTime();
    material->SetMainTextureOffset(offsetEffect * changeCurve.Evaluate(currentTime));
    // Tested after the offset is written, and the overshoot is dropped: with a last key at 2, a
    // time of 2.01 restarts at 0, not 0.01.
    if (currentTime > changeCurve.Key(changeCurve.KeyCount() - 1).time) currentTime = 0.0f;
}
