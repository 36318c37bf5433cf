#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/menus/FillBar.h"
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
    // The held health component raises `event` at death from now on; the
    // listeners of its earlier death event no longer hear it.
    void OverridePlayerDeath(const engine::BindableEvent<>& event);

    bool enablePlayerDamageReceiver = false;
    engine::BindableEvent<::FillBar*> onFillBarAvailable;
    engine::Ref<PlayerHeath> damageReceiver;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine WaitForConditionThenExecute(std::function<bool()> condition, std::function<void()> action);
    engine::RoutineHandle waiting;
};
