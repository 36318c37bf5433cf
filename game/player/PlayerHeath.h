#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/blocks/FillBar.h"

// The hero's health. Each enabled period starts at the maximum and may raise
// the death once; while disabled (not active and enabled) changes are ignored.
// Health is not clamped and may go below 0, but it never wraps around.
class PlayerHeath : public engine::Component {
    ENGINE_COMPONENT(PlayerHeath, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PlayerHeath>& b);

    int CurrentHealth() const { return currentHealth; }
    void SetCurrentHealth(int value);
    engine::Ref<::FillBar> FillBar() const { return fillBar; }
    void SetFillBar(::FillBar* value) { fillBar = value; }

    // Hits pass negative amounts.
    void UpdateHealth(int amount);
    // Shows the bar (the objectives hide it at each set-up) with the current health.
    void Listener_EnableFillBar();

    int maxHealth = 0;
    engine::Ref<::FillBar> fillBar;  // handed over through SetFillBar, not scene data
    int currentHealth = 0;
    engine::BindableEvent<> onDead;
    engine::BindableEvent<> onHealthChange;
    bool deathCalled = false;

protected:
    void OnEnable() override;

private:
    void ShowOnBar() const;
};

// a + b, held at the ends of the int range instead of wrapping.
int SaturatingAdd(int a, int b);
