/*
 * Keeps the hero's health and reports it. Enabling, relative changes and bound calls all go
 * through SetCurrentHealth, which stores the value, redraws the bar, raises onHealthChange and
 * then, at zero or below, onDead.
 */
#include "game/player/PlayerHeath.h"

#include "engine/core/GameObject.h"

#include <limits>

int SaturatingAdd(int a, int b) {
    // Summed in the wider type, so 2147483647 + 10 stops at the int maximum instead of
    // overflowing.
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void PlayerHeath::Bind(engine::ClassBuilder<PlayerHeath>& b) {
    b.Field("maxHealth", &PlayerHeath::maxHealth)
        .Event("onDead", &PlayerHeath::onDead)
        .Event("onHealthChange", &PlayerHeath::onHealthChange)
        .Handler("SetCurrentHealth", &PlayerHeath::SetCurrentHealth)
        .Handler("SetFillBar", &PlayerHeath::SetFillBar)
        .Handler("UpdateHealth", &PlayerHeath::UpdateHealth)
        .Handler("Listener_EnableFillBar", &PlayerHeath::Listener_EnableFillBar);
}

void PlayerHeath::OnEnable() {
    SetCurrentHealth(maxHealth);
    // Lets a hero who died before be reported dead again after being re-enabled.
    deathCalled = false;
}

void PlayerHeath::SetCurrentHealth(int value) {
    // Inactive counts as disabled: a hidden hero takes no hits.
    if (!IsActiveAndEnabled()) return;
    currentHealth = value;
    ShowOnBar();
    onHealthChange.Invoke();
    // Later hits on a dead hero still change the health and the bar, but deathCalled holds back
    // another onDead.
    if (currentHealth <= 0 && !deathCalled) {
        onDead.Invoke();
        deathCalled = true;
    }
}

void PlayerHeath::UpdateHealth(int amount) {
    // A negative amount is damage: 30 with -50 gives -20, which is stored as it is, not raised to
    // 0.
    SetCurrentHealth(SaturatingAdd(currentHealth, amount));
}

void PlayerHeath::Listener_EnableFillBar() {
    // Without a bar there is nothing to show.
    if (::FillBar* bar = fillBar.Get()) {
        bar->gameObject()->SetActive(true);
        ShowOnBar();
    }
}

void PlayerHeath::ShowOnBar() const {
    if (::FillBar* bar = fillBar.Get())
        bar->SetFillAmount({static_cast<float>(currentHealth), static_cast<float>(maxHealth)});
}
