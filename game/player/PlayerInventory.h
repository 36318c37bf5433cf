#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/player/SuckObject.h"
#include "game/player/PlayerHeath.h"

// What the hero can hold, each shown or hidden by the objectives and the HUD,
// and the hero's health.
class PlayerInventory : public engine::Component {
    ENGINE_COMPONENT(PlayerInventory, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PlayerInventory>& b);

    engine::Ref<engine::GameObject> FireTorch() const { return fireTorch; }
    engine::Ref<engine::GameObject> LightTorch() const { return lightTorch; }
    engine::Ref<SuckObject> Sucker() const { return sucker; }
    engine::Ref<engine::GameObject> Shooter() const { return shooter; }
    engine::Ref<PlayerHeath> DamageReceiver() const { return damageReceiver; }

    engine::Ref<engine::GameObject> fireTorch;
    engine::Ref<engine::GameObject> lightTorch;
    engine::Ref<SuckObject> sucker;
    engine::Ref<engine::GameObject> shooter;
    engine::Ref<PlayerHeath> damageReceiver;
};
