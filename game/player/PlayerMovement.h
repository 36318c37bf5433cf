#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Joystick.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Walks the hero: every physics step it adds the stick to the input axes,
// moves the rigid body relative to the gameplay camera's view (or a chosen
// reference), sets the animator's "IsWalking" and turns the body toward the
// direction of motion. The steering reference, the stick and the position
// freezes are read once, at start.
class PlayerMovement : public engine::Component {
    ENGINE_COMPONENT(PlayerMovement, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PlayerMovement>& b);

    // Written per objective step too; the last four only count before start.
    bool enableTurning = true;
    float turnSpeed = 20.0f;  // the blend weight of one step is turnSpeed x the step length
    float walkSpeed = 0.1f;   // one step moves by the input x the step length x walkSpeed
    engine::Ref<engine::Transform> overrideForward;
    bool enableVertical = true;
    bool enableHorizontal = true;
    bool freezeX = false;
    bool freezeY = false;
    bool freezeZ = false;

    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<::Joystick> joystick;
    // The rotation this component last gave the body; it starts at the
    // identity, not at the placed rotation.
    glm::quat m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Transform> forwardTransform;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    // The axes that steer: forwardTransform's, else the gameplay camera's,
    // else the world's. False when the world's are used.
    bool SteeringAxes(glm::vec3& forward, glm::vec3& right);

    bool reportedNoBody_ = false;
    bool warnedNoForward_ = false;
};
