/*
 * Carries one pooled item through a flight: ThrowObject arms it, collisions or Update's limits end
 * it, and DisableThrow settles the result. reachedDestination decides which callback is run. A
 * bomb that reaches its destination gets a second leg back to the thrower, marked by rethrow and
 * the tag "bomb", and reports only when that leg ends.
 */
#include "game/enemies/Throwable.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/blocks/AudioPlayer.h"
#include "game/blocks/Projectile.h"
#include "game/blocks/VFXHolder.h"
#include "game/player/PlayerVirtualCamera.h"

namespace {

bool Listed(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void PlaySfx(AudioPlayer::AudioType type) {
    if (AudioPlayer* player = AudioPlayer::Instance().Get()) player->PlaySFXAudio(type);
}

// The quaternion is written w first, so the effect is created without rotation.
void Explode(const glm::vec3& at, float scale) {
    if (VFXHolder* vfx = VFXHolder::Instance().Get())
        vfx->CreateVFX(VFXHolder::VFXType::Explosion, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(scale), nullptr);
}

}  // namespace

void Throwable::Bind(engine::ClassBuilder<Throwable>& b) {
    b.Field("bounceDirection", &Throwable::bounceDirection)
        .Field("bounceForce", &Throwable::bounceForce)
        .Field("bounceObjectTags", &Throwable::bounceObjectTags)
        .Field("disableObjectTags", &Throwable::disableObjectTags)
        .Field("destinationTags", &Throwable::destinationTags)
        .Field("destination", &Throwable::destination)
        .Field("maxDestinationDistanceThrow", &Throwable::maxDestinationDistanceThrow)
        .Event("onHitGround", &Throwable::onHitGround)
        .Field("grannyAnim", &Throwable::grannyAnim)
        .Field("originalTag", &Throwable::originalTag)
        .Field("bombThrowCam", &Throwable::bombThrowCam)
        .Field("killHeight", &Throwable::killHeight);
}

engine::Rigidbody* Throwable::Body() { return gameObject()->GetComponent<engine::Rigidbody>(); }

void Throwable::ThrowObject(const glm::vec3& direction, float force, engine::Transform* destination_,
                            engine::Transform* throwableParent_, const glm::vec3& bounceDirection_,
                            float bounceForce_, Callback onThrowDisabled_, Callback onReachedDestination_) {
    // Items are reused, so whatever the last flight left behind is cleared first; a bomb that went
    // back still carries the tag "bomb" until originalTag is restored here.
    reachedDestination = false;
    rethrow = false;
    flightSeconds = 0.0f;
    gameObject()->SetTag(originalTag);
    gameObject()->SetActive(true);
    if (engine::Rigidbody* rb = Body()) rb->SetVelocity(direction * force);
    destination = destination_;
    throwableParent = throwableParent_;
    bounceDirection = bounceDirection_;
    bounceForce = bounceForce_;
    onThrowDisabled = std::move(onThrowDisabled_);
    onReachedDestination = std::move(onReachedDestination_);
}

void Throwable::Update() {
    flightSeconds += engine::Time::DeltaTime();
    // reachedDestination is still true from the first leg, so ending the way back here runs the
    // caught branch of DisableThrow.
    if (rethrow) {
        // The way back takes a second; if the bomb meets nothing there it still counts as caught.
        if (flightSeconds >= kReturnSeconds || transform()->Position().y < killHeight) DisableThrow();
        return;
    }
    // An item that meets nothing has to end too, because the thrower's burst stays open while any
    // item is active. It counts as lost.
    if (flightSeconds >= kLostSeconds || transform()->Position().y < killHeight) {
        reachedDestination = false;
        DisableThrow();
    }
}

void Throwable::OnCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject();
    // Contacts can still arrive after the item was switched off; ignoring them keeps one flight
    // from ending twice.
    if (!other || !gameObject()->ActiveInHierarchy() || IsPendingDestroy()) return;
    const std::string& tag = other->Tag();
    // The lists are tested in a fixed order, so a tag found in several acts as bounce first, then
    // destination, then disable.
    if (Listed(bounceObjectTags, tag)) {
        Bounce();
        return;
    }
    if (Listed(destinationTags, tag)) {
        reachedDestination = true;
        // A returning bomb starts out right where it was caught, so touching a destination again
        // must not end its way back.
        if (!rethrow) DisableThrow();
        return;
    }
    if (Listed(disableObjectTags, tag)) {
        onHitGround.Invoke();
        if (gameObject()->CompareTag("bombThrowable")) {
            PlaySfx(AudioPlayer::AudioType::Explosion);
            Explode(transform()->Position(), 1.0f);
        }
        DisableThrow();
        return;
    }
    // Items of one kind pass each other by.
    if (other->CompareTag(gameObject()->Tag())) return;
    // Anything in no list also ends the flight, but without onHitGround. On the first leg that is
    // a loss, on the way back a catch.
    DisableThrow();
}

void Throwable::Bounce() {
    engine::Rigidbody* rb = Body();
    if (!rb) return;
    // The old motion is dropped, so the bounce does not depend on how fast the item came in.
    rb->SetVelocity(glm::vec3(0.0f));
    engine::Transform* goal = destination.Get();
    const glm::vec3 at = transform()->Position();
    // With a limit of 6, a goal 5 units away gets an aimed throw, while one 7 away, or none at
    // all, gets the fixed bounce: a force of 1 and direction (-3, 7, 0) give just that velocity.
    if (goal && glm::distance(at, goal->Position()) <= maxDestinationDistanceThrow)
        rb->SetVelocity(Projectile::VelocityToTarget(at, goal->Position(), 1.5f));
    else
        rb->SetVelocity(bounceForce * bounceDirection);
    PlaySfx(AudioPlayer::AudioType::Boing);
}

void Throwable::ShowPlayerCamera(bool show) {
    if (PlayerVirtualCamera* cam = PlayerVirtualCamera::Instance().Get()) cam->gameObject()->SetActive(show);
}

void Throwable::DisableThrow() {
    // Switched off before any callback, because the thrower then looks for items that are still
    // active.
    gameObject()->SetActive(false);
    // True for the first leg only: the tag changes to "bomb" below, so the next call passes this
    // block and finishes the flight.
    if (reachedDestination && gameObject()->CompareTag("bombThrowable")) {
        // A caught bomb goes back to the thrower, watched by its own camera.
        if (engine::VirtualCamera* cam = bombThrowCam.Get()) {
            cam->SetFollow(transform());
            cam->SetLookAt(transform());
            cam->gameObject()->SetActive(true);
        }
        ShowPlayerCamera(false);
        PlaySfx(AudioPlayer::AudioType::ThrowBomb);
        if (engine::Animator* a = grannyAnim.Get()) a->SetTrigger("Throw");
        rethrow = true;
        // The way back is timed from zero against kReturnSeconds, whatever the first leg used up.
        flightSeconds = 0.0f;
        gameObject()->SetTag("bomb");
        gameObject()->SetActive(true);
        engine::Transform* home = throwableParent.Get();
        if (engine::Rigidbody* rb = Body(); rb && home)
            rb->SetVelocity(Projectile::VelocityToTarget(transform()->Position(), home->Position(), 1.0f));
        // No callback yet: the bomb is active again and so keeps the thrower's burst open until it
        // comes back.
        return;
    }
    // Run from a local copy, so the function being called stays alive even if the stored callbacks
    // are replaced during the call.
    Callback done;
    if (reachedDestination) {
        if (gameObject()->CompareTag("Throwable")) {
            PlaySfx(AudioPlayer::AudioType::Slurp);
        } else if (gameObject()->CompareTag("bomb")) {
            Explode(transform()->Position(), 2.0f);
            PlaySfx(AudioPlayer::AudioType::Explosion);
            // Undoes the camera switch made when the bomb was sent back.
            if (engine::VirtualCamera* cam = bombThrowCam.Get()) cam->gameObject()->SetActive(false);
            ShowPlayerCamera(true);
        }
        done = onReachedDestination;
    } else {
        done = onThrowDisabled;
    }
    rethrow = false;
    if (done) done();
    // Moved home last, because the explosion above needs the place where the flight ended.
    if (engine::Transform* home = throwableParent.Get()) {
        transform()->SetParent(home, true);
        transform()->SetLocalPosition(glm::vec3(0.0f));
    }
}
