#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// Scrolls a renderer's main texture along a looping curve: the offset is
// offsetEffect times the curve's value, and the curve starts again from time
// 0 once the time passes its last key. The renderer gets a material of its
// own, copied from its material on the first frame, so no other renderer
// scrolls. A missing renderer, material or curve scrolls nothing, with one
// error line until it is fixed.
class MaterialOffsetChanger : public engine::Component {
    ENGINE_COMPONENT(MaterialOffsetChanger, engine::Component)

public:
    static void Bind(engine::ClassBuilder<MaterialOffsetChanger>& b);

    engine::AnimationCurve changeCurve;
    engine::Ref<engine::Renderer> _renderer;
    glm::vec2 offsetEffect{0.0f};                // the offset at curve value 1
    std::shared_ptr<engine::Material> material;  // the renderer's own copy, made on first use
    float currentTime = 0.0f;                    // seconds along the curve

    void Update() override;

private:
    void Report(const std::string& fault);
    std::string reported_;
};
