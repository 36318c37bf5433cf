/*
 * Routes scene events to the hero's parts. Enabling starts a wait for the HUD, which ends by
 * handing its health bar to onFillBarAvailable, and, when the flag asks for it, looks up and
 * activates the hero's health component. The health and death handlers act on that held component,
 * so they do nothing until an enabled period has found one. The movement and camera handlers look
 * up their target at each call instead.
 */
#include "game/player/PlayerOrganizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/PlayHub.h"
#include "game/player/PlayerHub.h"
#include "game/player/PlayerInventory.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerVirtualCamera.h"

void PlayerOrganizer::Bind(engine::ClassBuilder<PlayerOrganizer>& b) {
    b.Field("enablePlayerDamageReceiver", &PlayerOrganizer::enablePlayerDamageReceiver)
        .Event("onFillBarAvailable", &PlayerOrganizer::onFillBarAvailable)
        .Handler("SetEnablePlayerMovement", &PlayerOrganizer::SetEnablePlayerMovement)
        .Handler("SetSetUpPlayerCameraTarget", &PlayerOrganizer::SetSetUpPlayerCameraTarget)
        .Handler("UpdatePlayerHealth", &PlayerOrganizer::UpdatePlayerHealth)
        .Handler("UpdatePlayerMaxHealth", &PlayerOrganizer::UpdatePlayerMaxHealth)
        .Event("onPlayerDeath", &PlayerOrganizer::onPlayerDeath)
        .Overload<void()>("OverridePlayerDeath", &PlayerOrganizer::OverridePlayerDeath);
}

void PlayerOrganizer::OnEnable() {
    // Both lambdas ask the HUD afresh, so the bar handed on is the one present when the wait ends,
    // not when it began. They run later and the second uses this component, hence the stop in
    // OnDisable.
    waiting = StartCoroutine(WaitForConditionThenExecute(
        [] { return PlayHub::AskHud().up; },
        [this] { onFillBarAvailable.Invoke(PlayHub::AskHud().playerHealthBar); }));

    if (enablePlayerDamageReceiver) {
        engine::Ref<PlayerHub> hub = PlayerHub::Instance();
        engine::GameObject* player = hub ? hub->Player().Get() : nullptr;
        PlayerInventory* inventory = player ? player->GetComponent<PlayerInventory>() : nullptr;
        // Overwritten even when no inventory is found, so a component held from an earlier enabled
        // period is not kept.
        damageReceiver = inventory ? inventory->DamageReceiver() : engine::Ref<PlayerHeath>{};
        // Activating it enables it, which restores its maximum.
        if (PlayerHeath* health = damageReceiver.Get()) health->gameObject()->SetActive(true);
    }
}

void PlayerOrganizer::OnDisable() {
    // Routines outlive a disabled component; this wait belongs to the enabled period.
    StopCoroutine(waiting);
}

// Tests before it waits, so a condition that already holds costs no frame. The callables are taken
// by value because they must live in the coroutine across its waits.
engine::Routine PlayerOrganizer::WaitForConditionThenExecute(std::function<bool()> condition,
                                                             std::function<void()> action) {
    while (!condition()) co_await engine::WaitForFrame{};
    action();
}

void PlayerOrganizer::SetEnablePlayerMovement(bool value) {
    PlayerMovement* movement = nullptr;
    if (engine::Ref<PlayerHub> hub = PlayerHub::Instance())
        if (engine::GameObject* player = hub->Player().Get()) movement = player->GetComponent<PlayerMovement>();
    // Without a hub, a hero or the component on it, the first one found in the scene is switched
    // instead.
    if (!movement) movement = engine::FindFirstObjectOfType<PlayerMovement>();
    if (!movement) {
        engine::Log::Warning("PlayerOrganizer: no PlayerMovement in the scene to switch", this);
        return;
    }
    movement->SetEnabled(value);
    // The body turns kinematic along with the collider going off; a dynamic body without its
    // collider would fall through the floor.
    if (auto* body = movement->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(!value);
    if (auto* collider = movement->GetComponent<engine::Collider>()) collider->SetEnabled(value);
}

void PlayerOrganizer::SetSetUpPlayerCameraTarget(engine::Transform* value) {
    if (engine::Ref<PlayerVirtualCamera> camera = PlayerVirtualCamera::Instance()) camera->SetTarget(value);
}

void PlayerOrganizer::UpdatePlayerHealth(int amount) {
    // A health of 5 and an amount of -8 set -3; a sum beyond the int range stops at its end.
    if (PlayerHeath* health = damageReceiver.Get())
        health->SetCurrentHealth(SaturatingAdd(health->currentHealth, amount));
}

void PlayerOrganizer::UpdatePlayerMaxHealth(int maxHealth) {
    if (PlayerHeath* health = damageReceiver.Get()) {
        // The maximum is written first, so whatever SetCurrentHealth sets off already reads the
        // new one. The hero ends up at full health, whatever it had before.
        health->maxHealth = maxHealth;
        health->SetCurrentHealth(maxHealth);
    }
}

void PlayerOrganizer::OverridePlayerDeath(const engine::BindableEvent<>& event, const engine::Object* eventOwner) {
    PlayerHeath* health = damageReceiver.Get();
    // Forwarding the death event to itself would raise it forever.
    if (!health || &event == &health->onDead) return;
    // A copy of the event would keep its scene bindings only, so the death
    // raises the given event itself; the assignment drops the old bindings
    // and listeners.
    health->onDead = engine::BindableEvent<>{};
    health->onDead.AddListener(eventOwner, [&event] { event.Invoke(); });
}

void PlayerOrganizer::OverridePlayerDeath() {
    // Names this component as the owner because onPlayerDeath is its member: the listener's
    // reference to the event is valid just as long as the component lives.
    OverridePlayerDeath(onPlayerDeath, this);
}
