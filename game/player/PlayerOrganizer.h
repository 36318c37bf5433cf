#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/blocks/FillBar.h"
#include "game/player/PlayerHeath.h"

#include <functional>

// Adapts the hero to an objective or a scene situation through bound events:
// walking on or off, the camera target, the HUD's health bar, health changes.
class PlayerOrganizer : public engine::Component {
    ENGINE_COMPONENT(PlayerOrganizer, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PlayerOrganizer>& b);

    // Off leaves the hero standing: no walking, a kinematic body, no collider.
    void SetEnablePlayerMovement(bool value);
    void SetSetUpPlayerCameraTarget(engine::Transform* value);
    void UpdatePlayerHealth(int amount);
    void UpdatePlayerMaxHealth(int maxHealth);
    // The held health component raises `event` itself at death from now on:
    // its scene bindings and its code listeners, those added later too. The
    // listeners of the earlier death event no longer hear it. `event` must
    // outlive the health's use of it unless `eventOwner`, the object holding
    // it, is given: once that is destroyed a death raises nothing.
    void OverridePlayerDeath(const engine::BindableEvent<>& event, const engine::Object* eventOwner = nullptr);
    // What scene data binds: the death raises this organiser's onPlayerDeath.
    void OverridePlayerDeath();

    bool enablePlayerDamageReceiver = false;
    engine::BindableEvent<::FillBar*> onFillBarAvailable;
    // Scene data: what the hero's death raises once OverridePlayerDeath() has run.
    engine::BindableEvent<> onPlayerDeath;
    engine::Ref<PlayerHeath> damageReceiver;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine WaitForConditionThenExecute(std::function<bool()> condition, std::function<void()> action);
    engine::RoutineHandle waiting;
};
