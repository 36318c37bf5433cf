#include "game/player/CarController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/PlayerHub.h"

#include <cmath>

namespace {

// An angle in degrees brought into -180..180.
float Wrapped(float degrees) {
    return engine::Mathf::DeltaAngle(0.0f, degrees);
}

}  // namespace

void CarController::Bind(engine::ClassBuilder<CarController>& b) {
    b.Field("carMaxOffGround", &CarController::carMaxOffGround)
        .Field("rotationSpeed", &CarController::rotationSpeed)
        .Field("maxSpeed", &CarController::maxSpeed)
        .Handler("Listener_SetVelocityZero", &CarController::Listener_SetVelocityZero);
}

void CarController::Start() {
    rb = GetComponent<engine::Rigidbody>();
    joystick = {};
    if (auto hub = PlayerHub::Instance())
        if (GameHUDManager* controls = hub->ControllerHud().Get()) joystick = controls->Joystick();
}

void CarController::Listener_SetVelocityZero() {
    if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(glm::vec3(0.0f));
}

void CarController::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (!body) return;

    // Without a stick (none in the scene, or it went) the car hears the axes
    // only: the stick reads (0, 0), said once.
    const ::Joystick* stick = joystick.Get();
    if (!stick && !warnedNoStick_) {
        warnedNoStick_ = true;
        engine::Log::Warning("CarController: no movement stick; the car reads the input axes only", this);
    }
    const float v = engine::Input::GetAxis("Vertical");
    const float s = stick ? stick->Vertical() : 0.0f;
    const float h = engine::Input::GetAxis("Horizontal") + (stick ? stick->Horizontal() : 0.0f);

    body->SetAngularVelocity(engine::Vec3::Up * (h * rotationSpeed));

    engine::Transform* t = transform();
    if (glm::length(body->Velocity()) < maxSpeed) body->AddForce(t->Forward() * (v + s), engine::ForceMode::Force);

    const glm::vec3 angles = engine::Quat::EulerAngles(t->LocalRotation());
    if (std::abs(Wrapped(angles.z)) > 50.0f || std::abs(Wrapped(angles.x)) > 50.0f)
        t->SetLocalRotation(engine::Quat::Euler(0.0f, angles.y, 0.0f));
}

void CarController::Update() {
    engine::Rigidbody* body = rb.Get();
    engine::Transform* t = transform();
    // The ground is the nearest solid surface below that is not the car
    // itself: a trigger volume (a finish line) or the car's own wheels must
    // not hold it up in the air.
    const auto hits =
        engine::Physics::RaycastAll(t->Position(), engine::Vec3::Down, engine::Mathf::Infinity,
                                    engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        if (body && hit.collider->AttachedRigidbody() == body) continue;
        if (hit.collider->transform()->IsChildOf(t)) continue;
        if (hit.distance > carMaxOffGround) {
            if (body) body->SetVelocity(glm::vec3(0.0f));
            t->SetPosition(hit.point + glm::vec3(0.0f, carMaxOffGround, 0.0f));
        }
        return;
    }
}
