/*
 * Turns stick and axis input into hero motion on the physics step. Start gathers the references
 * and sets the body's position freezes; FixedUpdate then asks SteeringAxes for two level
 * directions, moves the body along them and blends its rotation toward the motion. Start has to
 * run first: without the body it finds, a step ends early, with an error logged once. A steering
 * reference that disappears later is replaced in SteeringAxes, and the stick is optional.
 */
#include "game/player/PlayerMovement.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "game/player/PlayerHub.h"
#include "game/player/GamePlayCameraHolder.h"

#include <algorithm>

namespace {

// Drops the vertical part and rescales to length 1, so a camera pitched down walks the hero as
// fast as a level one: (0, -0.6, 0.8) becomes (0, 0, 1). An axis pointing straight up or down has
// no level part left and gives zero instead of a division by zero.
glm::vec3 Flattened(glm::vec3 axis) {
    axis.y = 0.0f;
    float length = glm::length(axis);
    return length > 1e-5f ? axis / length : glm::vec3(0.0f);
}

engine::Transform* LiveTransform(const engine::Ref<engine::Transform>& t) {
    engine::Transform* raw = t.Get();
    return raw && !raw->IsPendingDestroy() ? raw : nullptr;
}

}  // namespace

void PlayerMovement::Bind(engine::ClassBuilder<PlayerMovement>& b) {
    b.Field("enableTurning", &PlayerMovement::enableTurning)
        .Field("turnSpeed", &PlayerMovement::turnSpeed)
        .Field("walkSpeed", &PlayerMovement::walkSpeed)
        .Field("overrideForward", &PlayerMovement::overrideForward)
        .Field("enableVertical", &PlayerMovement::enableVertical)
        .Field("enableHorizontal", &PlayerMovement::enableHorizontal)
        .Field("freezeX", &PlayerMovement::freezeX)
        .Field("freezeY", &PlayerMovement::freezeY)
        .Field("freezeZ", &PlayerMovement::freezeZ);
}

void PlayerMovement::Start() {
    m_Animator = GetComponent<engine::Animator>();
    m_Rigidbody = GetComponent<engine::Rigidbody>();

    auto hub = PlayerHub::Instance();
    if (hub)
        if (GameHUDManager* controls = hub->ControllerHud().Get()) joystick = controls->Joystick();
    if (!joystick)
        engine::Log::Warning("PlayerMovement: no touch controls in the scene; walking reads the input axes only", this);

    if (LiveTransform(overrideForward))
        forwardTransform = overrideForward;
    else if (hub && hub->Cam())
        forwardTransform = hub->Cam()->transform();

    if (engine::Rigidbody* body = m_Rigidbody.Get()) {
        using C = engine::RigidbodyConstraints;
        // Clears the position bits and sets just the chosen ones, so rotation constraints on the
        // body survive while position freezes it already had are replaced.
        C constraints = body->Constraints() & ~C::FreezePosition;
        if (freezeX) constraints = constraints | C::FreezePositionX;
        if (freezeY) constraints = constraints | C::FreezePositionY;
        if (freezeZ) constraints = constraints | C::FreezePositionZ;
        body->SetConstraints(constraints);
    }
}

bool PlayerMovement::SteeringAxes(glm::vec3& forward, glm::vec3& right) {
    engine::Transform* steer = LiveTransform(forwardTransform);
    if (!steer) {
        // The reference went away (or there never was one): the gameplay
        // camera steers from now on, and failing that the world axes do.
        if (auto holder = GamePlayCameraHolder::Instance())
            if (engine::Camera* camera = holder->GamePlayCamera().Get()) steer = LiveTransform(camera->transform());
        if (!warnedNoForward_) {
            warnedNoForward_ = true;
            engine::Log::Warning(steer
                                     ? "PlayerMovement: no steering reference; the gameplay camera steers"
                                     : "PlayerMovement: no steering reference and no gameplay camera; world axes steer",
                                 this);
        }
        // Keeps the fallback, so the next step uses it directly. If none was found this stays
        // empty and the search runs again at the next step, without a second warning.
        forwardTransform = steer;
    }
    if (!steer) {
        forward = engine::Vec3::Forward;
        right = engine::Vec3::Right;
        return false;
    }
    forward = Flattened(steer->Forward());
    right = Flattened(steer->Right());
    return true;
}

void PlayerMovement::FixedUpdate() {
    engine::Rigidbody* body = m_Rigidbody.Get();
    if (!body) {
        if (!reportedNoBody_) {
            reportedNoBody_ = true;
            engine::Log::Error("PlayerMovement: no Rigidbody on the hero; it cannot walk", this);
        }
        return;
    }
    engine::Animator* animator = m_Animator.Get();
    // A frozen (kinematic) hero is held in place by whoever froze it.
    if (body->IsKinematic()) {
        if (animator) animator->SetBool("IsWalking", false);
        return;
    }

    glm::vec3 forward, right;
    SteeringAxes(forward, right);

    // Stick and axes add up unclamped: each can reach 2.
    ::Joystick* pad = joystick.Get();
    float v = 0.0f, h = 0.0f;
    if (enableVertical) v = (pad ? pad->Vertical() : 0.0f) + engine::Input::GetAxis("Vertical");
    if (enableHorizontal) h = (pad ? pad->Horizontal() : 0.0f) + engine::Input::GetAxis("Horizontal");
    const glm::vec3 movement = forward * v + right * h;

    const float step = engine::Time::FixedDeltaTime();
    // With an input of 1, a walkSpeed of 0.1 and a step of 0.02 s the body moves 0.002 units. The
    // input is not normalised: 1 on both axes gives about 1.41 times that.
    body->MovePosition(body->Position() + movement * (step * walkSpeed));
    // Measured on the input, before speed and step length: a push of 0.05 still moves the body but
    // does not count as walking.
    if (animator) animator->SetBool("IsWalking", glm::length(movement) > 0.1f);

    // Skipped at rest, because a zero vector has no direction to look along; m_Rotation then stays
    // as it was.
    if (enableTurning && glm::dot(movement, movement) >= 1e-10f) {
        glm::quat target = engine::Quat::LookRotation(movement, engine::Vec3::Up);
        // A turnSpeed of 20 and a step of 0.02 s cover 0.4 of the remaining turn each step. The
        // clamp keeps a long step from blending past the target.
        m_Rotation = engine::Quat::Slerp(m_Rotation, target, std::clamp(step * turnSpeed, 0.0f, 1.0f));
        body->MoveRotation(m_Rotation);
    }
}
