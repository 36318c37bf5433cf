#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

// Paints the hero's body with the stored colour, and again at every change
// of it while enabled.
class PlayerCustomizationApplier : public engine::Component {
    ENGINE_COMPONENT(PlayerCustomizationApplier, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PlayerCustomizationApplier>& b);

    void ChangeBodyColor();

    std::shared_ptr<engine::Material> material;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
