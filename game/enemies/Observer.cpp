/*
 * Turns a trigger contact into the playerCaught event once catching is allowed, the tag matches
 * and gameEnding is set. That reference is only tested for presence; the catch itself travels
 * through PlayEvents.
 */
#include "game/enemies/Observer.h"

#include "game/flow/PlayEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "engine/physics/Collider.h"

void Observer::Bind(engine::ClassBuilder<Observer>& b) {
    b.Field("enemyTag", &Observer::enemyTag).Field("gameEnding", &Observer::gameEnding);
}

void Observer::OnTriggerEnter(engine::Collider& other) {
    if (!canCaught) return;
    if (!other.gameObject()->CompareTag(enemyTag)) return;
    if (!gameEnding) {
        // Contacts can repeat, so the flag keeps this error to one per observer.
        if (!reportedNoEnding_) engine::Log::Error("Observer: no GameEnding to report the catch to", this);
        reportedNoEnding_ = true;
        return;
    }
    // Said before the end-of-play handler acts, so a run's log shows what caught the hero.
    engine::Log::Debug(gameObject()->Path() + " caught the player", this);
    PlayEvents::Current().playerCaught.Raise();
}
