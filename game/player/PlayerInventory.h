#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// What the hero can hold. Only what the objectives switch per objective is
// here so far; the health and inventory work fills this class in.
class PlayerInventory : public engine::Component {
    ENGINE_COMPONENT(PlayerInventory, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PlayerInventory>& b) {
        b.Field("fireTorch", &PlayerInventory::fireTorch)
            .Field("lightTorch", &PlayerInventory::lightTorch)
            .Field("sucker", &PlayerInventory::sucker);
    }

    engine::Ref<engine::GameObject> FireTorch() const { return fireTorch; }
    engine::Ref<engine::GameObject> LightTorch() const { return lightTorch; }
    engine::Ref<engine::GameObject> Sucker() const { return sucker; }

    engine::Ref<engine::GameObject> fireTorch;
    engine::Ref<engine::GameObject> lightTorch;
    engine::Ref<engine::GameObject> sucker;
};
