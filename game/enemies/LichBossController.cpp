/*
 * Runs a boss that alternates between shown and hidden. While shown he counts towards hiding and,
 * given a target, towards his next attack; while hidden only towards reappearing. Attacks and
 * death each take two steps: Attack puts a projectile in a hand and A_M_TriggerThrow lets it go,
 * Listener_ReceiveHit marks him dead and A_M_Die raises onDie. Once hasDead is set, the timers and
 * further hits are ignored. Health changes go out through PlayEvents.
 */
#include "game/enemies/LichBossController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/flow/PlayEvents.h"
#include "game/flow/PlayHub.h"
#include "game/player/PlayerHub.h"
#include "game/player/PlayerHeath.h"
#include "game/player/PlayerInventory.h"

void LichBossController::Bind(engine::ClassBuilder<LichBossController>& b) {
    b.Field("maxHealth", &LichBossController::maxHealth)
        .Field("animator", &LichBossController::animator)
        .Field("projectile", &LichBossController::projectile)
        .Field("rightHandSpawn", &LichBossController::rightHandSpawn)
        .Field("leftHandSpawn", &LichBossController::leftHandSpawn)
        .Field("colliderDetector", &LichBossController::colliderDetector)
        .Field("delayBetweenAttacks", &LichBossController::delayBetweenAttacks)
        .Field("timeToHide", &LichBossController::timeToHide)
        .Field("timeToShow", &LichBossController::timeToShow)
        .Field("targetThrowOffset", &LichBossController::targetThrowOffset)
        .Event("onDie", &LichBossController::onDie)
        .Field("audioSource", &LichBossController::audioSource)
        .Field("attackClips", &LichBossController::attackClips)
        .Handler("SetTarget", &LichBossController::SetTarget)
        .Handler("SetIsHidden", &LichBossController::SetIsHidden)
        .Handler("Listener_ReceiveHit", &LichBossController::Listener_ReceiveHit)
        .Handler("A_M_TriggerThrow", &LichBossController::A_M_TriggerThrow)
        .Handler("A_M_Die", &LichBossController::A_M_Die);
}

void LichBossController::OnEnable() {
    PlayerHub* hub = PlayerHub::Instance().Get();
    if (!hub) {
        engine::Log::Error("The boss needs the play scene's hub (GameManager)", this);
    } else {
        // This event only brings the bar up, with 0 of 0; the real numbers follow from ShowHealth
        // at the end.
        if (PlayHub::AskHud().up)
            PlayEvents::Raise(&PlayEvents::bossHealthChanged,
                              PlayEvents::Health{0.0f, 0.0f, PlayEvents::Health::Show::Show, false});
        else
            engine::Log::Error("The boss found no HUD screen for its health bar", this);
        // The boss's projectiles hurt the hero only through its health object.
        engine::GameObject* player = hub->Player().Get();
        PlayerInventory* inventory = player ? player->GetComponent<PlayerInventory>() : nullptr;
        if (PlayerHeath* health = inventory ? inventory->DamageReceiver().Get() : nullptr)
            health->gameObject()->SetActive(true);
        else
            engine::Log::Error("The boss found no player health to hurt", this);
    }
    // Each enabling refills the health, even when the hub or the HUD was not found.
    crrHealth = maxHealth;
    ShowHealth();
}

void LichBossController::ShowHealth() const {
    PlayEvents::Raise(&PlayEvents::bossHealthChanged, PlayEvents::Health{crrHealth, maxHealth});
}

// The animator and the detector are handled separately, so a boss lacking one still gets the
// other. The detector's collider is off exactly while he is hidden.
void LichBossController::SetIsHidden(bool value) {
    isHidden = value;
    if (engine::Animator* a = animator.Get()) a->SetBool("Hide", value);
    ColliderDetector* detector = colliderDetector.Get();
    if (engine::Collider* c = detector ? detector->Collider() : nullptr) c->SetEnabled(!value);
}

float LichBossController::MinMaxSliderRandom(const glm::vec2& slider) {
    return engine::Random::Range(slider.x, slider.y);
}

void LichBossController::Update() {
    if (hasDead) return;
    const float dt = engine::Time::DeltaTime();
    // With the time scale at 0 nothing moves on: with a zero range every
    // threshold is 0 and would otherwise be reached each frame.
    if (dt <= 0.0f) return;
    if (isHidden) {
        crrHiddenTime += dt;
        // The threshold is drawn anew each frame. With a range of 2 to 4, a timer at 1.9 cannot
        // pass, one at 3 may, and one at 4 does, so phases tend to end nearer the low end.
        if (crrHiddenTime >= MinMaxSliderRandom(timeToHide)) {
            SetIsHidden(false);
            crrHiddenTime = 0.0f;
        }
        // The attack and show timers stand still while hidden and go on from where they were.
        return;
    }
    // Without a target the attack timer does not advance, but the show timer below still does.
    if (engine::Transform* t = target.Get()) {
        crrAttackTime += dt;
        if (crrAttackTime >= MinMaxSliderRandom(delayBetweenAttacks)) {
            Attack();
            const glm::vec3 aim = t->Position();
            // Aiming at the boss's own height turns him about the vertical only; a higher or lower
            // target does not tilt him.
            transform()->LookAt(glm::vec3(aim.x, transform()->Position().y, aim.z));
            crrAttackTime = 0.0f;
        }
    }
    crrShowTime += dt;
    if (crrShowTime >= MinMaxSliderRandom(timeToShow)) {
        SetIsHidden(true);
        crrShowTime = 0.0f;
    }
}

void LichBossController::Attack() {
    // The integer range leaves out its upper end, so this gives 0 or 1. The same number picks the
    // animation and the hand: 0 is right, 1 is left.
    const int hand = engine::Random::Range(0, 2);
    // A set-up without clips still attacks, silently.
    if (!attackClips.empty()) {
        const int clip = engine::Random::Range(0, static_cast<int>(attackClips.size()));
        if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(attackClips[static_cast<size_t>(clip)]);
    }
    if (engine::Animator* a = animator.Get()) {
        a->SetFloat("Attack No", static_cast<float>(hand));
        a->SetTrigger("Attack");
    }
    Projectile* original = projectile.Get();
    engine::Transform* spawn = (hand == 0 ? rightHandSpawn : leftHandSpawn).Get();
    if (!original || !spawn) {
        engine::Log::Error("The boss has no projectile or hand to attack with", this);
        return;
    }
    // The copy is a child of the hand, so it moves with the animation until it is thrown.
    Projectile* copy = engine::World::Require().Instantiate(*original, spawn);
    tempProjectile = copy;
    // Marks the copy as not yet thrown; A_M_TriggerThrow does nothing without it.
    tempProjectileHeld = true;
    // Switched on explicitly, so the original can stay inactive as a template.
    copy->gameObject()->SetActive(true);
    copy->transform()->SetLocalPosition(glm::vec3(0.0f));
    copy->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void LichBossController::A_M_TriggerThrow() {
    Projectile* p = tempProjectile.Get();
    // The reference outlives the throw; a second message must not throw the
    // projectile again in mid-flight.
    if (!p || !tempProjectileHeld) return;
    engine::Transform* t = target.Get();
    // Leaves before the held mark is cleared, so the projectile stays in the hand and a later
    // message can still throw it.
    if (!t) return;
    tempProjectileHeld = false;
    // Detached before the throw, keeping its world pose, so the hand no longer drags it along in
    // flight.
    p->transform()->SetParent(nullptr, true);
    p->ThrowProjectile(t->Position() + targetThrowOffset);
}

void LichBossController::Listener_ReceiveHit(float healthToDeduct) {
    // Once dead, further hits change nothing (no second "Die", no reappearing).
    if (hasDead) return;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Receive Hit");
    crrHealth -= healthToDeduct;
    ShowHealth();
    // Exactly zero counts as dead: with 30 left, a hit of 30 kills. onDie is not raised here but
    // when A_M_Die is called.
    if (crrHealth <= 0.0f) {
        hasDead = true;
        if (engine::Animator* a = animator.Get()) a->SetTrigger("Die");
    }
    // Any hit that counts brings him out of hiding, the killing one included, so his death is
    // seen. This also switches the detector's collider back on, and the hasDead check above then
    // turns later hits away.
    SetIsHidden(false);
}

// Raises onDie at most once, however often the message arrives.
void LichBossController::A_M_Die() {
    if (dieRaised) return;
    dieRaised = true;
    onDie.Invoke();
}
