#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Joystick.h"

// Drives the simple physics car: steering spins the body about the world's
// up axis (the spin is replaced every step, not added to), throttle pushes it
// along its forward axis while it is slower than `maxSpeed`, it is set
// upright when it tips past 50 degrees, and it is pulled back onto the ground
// whenever it floats higher than `carMaxOffGround` above it.
class CarController : public engine::Component {
    ENGINE_COMPONENT(CarController, engine::Component)

public:
    static void Bind(engine::ClassBuilder<CarController>& b);

    // Stops the car's travel (its spin is left alone); bound in the scene data.
    void Listener_SetVelocityZero();

    float carMaxOffGround = 0.5f;  // metres above the ground the car is held at
    float rotationSpeed = 100.0f;  // radians per second per unit of steering
    float maxSpeed = 0.0f;         // metres per second; pushed only below it
    // Taken at start: the car's own body and the scene's movement stick.
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<::Joystick> joystick;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool warnedNoStick_ = false;
};
