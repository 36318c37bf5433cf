#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/blocks/ColliderDetector.h"
#include "game/blocks/Projectile.h"

// The boss: hidden and shown phases of random length; while shown it throws
// projectiles at its target at random intervals, conjured in one hand and let
// go when the attack animation says so. Hits lower its health on the HUD's
// boss bar; at 0 it plays its death and, when that animation ends, raises
// onDie for the scene to handle.
class LichBossController : public engine::Component {
    ENGINE_COMPONENT(LichBossController, engine::Component)

public:
    static void Bind(engine::ClassBuilder<LichBossController>& b);

    bool IsHidden() const { return isHidden; }
    // Also drives the "Hide" animation flag and the hit volume: no hits land while hidden.
    void SetIsHidden(bool value);
    engine::Ref<engine::Transform> Target() const { return target; }
    void SetTarget(engine::Transform* value) { target = value; }

    // Bound to the hit relay with the damage as a fixed argument.
    void Listener_ReceiveHit(float healthToDeduct);
    // Animation state messages: the throwing moment, the end of the death.
    void A_M_TriggerThrow();
    void A_M_Die();

    float CurrentHealth() const { return crrHealth; }
    bool HasDead() const { return hasDead; }
    engine::Ref<Projectile> TempProjectile() const { return tempProjectile; }

    float maxHealth = 20.0f;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Projectile> projectile;
    engine::Ref<engine::Transform> rightHandSpawn;
    engine::Ref<engine::Transform> leftHandSpawn;
    engine::Ref<ColliderDetector> colliderDetector;
    glm::vec2 delayBetweenAttacks{0.0f, 0.0f};  // seconds, min and max
    glm::vec2 timeToHide{0.0f, 0.0f};           // seconds, min and max
    glm::vec2 timeToShow{0.0f, 0.0f};           // seconds, min and max
    glm::vec3 targetThrowOffset{0.0f, 0.0f, 0.0f};
    engine::BindableEvent<> onDie;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> attackClips;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Attack();
    void ShowHealth() const;
    static float MinMaxSliderRandom(const glm::vec2& slider);

    float crrHealth = 0.0f;
    engine::Ref<Projectile> tempProjectile;
    bool tempProjectileHeld = false;  // still in the hand that conjured it
    bool isHidden = false;
    engine::Ref<engine::Transform> target;
    float crrAttackTime = 0.0f;
    float crrHiddenTime = 0.0f;
    float crrShowTime = 0.0f;
    bool hasDead = false;
    bool dieRaised = false;
};
