#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/VirtualCamera.h"

// One thrown item of the bounce-capture game. What it touches decides by tag
// whether it bounces, is caught, is lost or ignores the contact; a caught bomb
// flies back to the thrower under a camera of its own and explodes there.
// Every flight ends within a bounded time, so the thrower's burst always
// completes: a returning bomb counts as caught after kReturnSeconds, an item
// that touches nothing is lost after kLostSeconds or once it falls below
// killHeight.
class Throwable : public engine::Component {
    ENGINE_COMPONENT(Throwable, engine::Component)

public:
    using Callback = std::function<void()>;
    static constexpr float kReturnSeconds = 3.0f;  // a returning bomb's flight takes 1 s
    static constexpr float kLostSeconds = 10.0f;

    static void Bind(engine::ClassBuilder<Throwable>& b);

    void ThrowObject(const glm::vec3& direction, float force, engine::Transform* destination,
                     engine::Transform* throwableParent, const glm::vec3& bounceDirection, float bounceForce,
                     Callback onThrowDisabled, Callback onReachedDestination);

    bool ReachedDestination() const { return reachedDestination; }
    bool Rethrow() const { return rethrow; }

    glm::vec3 bounceDirection{0.0f, 0.0f, 0.0f};
    float bounceForce = 0.0f;
    std::vector<std::string> bounceObjectTags;
    std::vector<std::string> disableObjectTags;
    std::vector<std::string> destinationTags;
    engine::Ref<engine::Transform> destination;
    float maxDestinationDistanceThrow = 2.0f;  // metres
    engine::BindableEvent<> onHitGround;
    engine::Ref<engine::Animator> grannyAnim;
    std::string originalTag;
    engine::Ref<engine::VirtualCamera> bombThrowCam;
    float killHeight = -50.0f;  // metres: an item below this has left the play area

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Update() override;

private:
    engine::Rigidbody* Body();
    void Bounce();
    void DisableThrow();
    static void ShowPlayerCamera(bool show);

    Callback onThrowDisabled;
    Callback onReachedDestination;
    engine::Ref<engine::Transform> throwableParent;
    bool reachedDestination = false;
    bool rethrow = false;
    float flightSeconds = 0.0f;  // scaled seconds since the throw or the send-back
};
