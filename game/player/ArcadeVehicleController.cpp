/*
 * Drives a vehicle by setting the velocity of a rolling ball and turning a separate car body with
 * torque and small rotations. Start resolves the parts and sets `ready_`, which Update and
 * FixedUpdate test first. Update turns player input or the AI target into control values, tests
 * the ground, then poses the model and adjusts the sounds. FixedUpdate refreshes `carVelocity` and
 * runs the grounded or the airborne step. Control values thus pass from frames to physics steps,
 * and the velocity passes back, through shared fields.
 */
#include "game/player/ArcadeVehicleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/player/PlayerHub.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Mathf;
using engine::Quat;
using engine::Vec3;

namespace {

// One NaN or infinite component is enough to fail; the setters below use this to drop a bad value
// before it reaches a body.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Absolute values keep a mirrored scale usable: (-2, 1, 1) gives 2, so a radius multiplied by it
// stays positive.
float Largest(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Treats an object already marked for destruction like an empty reference, so callers need a
// single null check.
template <class T>
T* Live(const engine::Ref<T>& ref) {
    T* p = ref.Get();
    return p && !p->IsPendingDestroy() ? p : nullptr;
}

}  // namespace

// Values the class works out itself, such as `carVelocity`, `hit`, the inputs and the AI outputs,
// are not bound.
void ArcadeVehicleController::Bind(engine::ClassBuilder<ArcadeVehicleController>& b) {
    b.Field("smokeThreshold", &ArcadeVehicleController::smokeThreshold)
        .Field("groundCheck", &ArcadeVehicleController::groundCheck)
        .Field("drivableSurface", &ArcadeVehicleController::drivableSurface)
        .Field("maxSpeed", &ArcadeVehicleController::maxSpeed)
        .Field("accelaration", &ArcadeVehicleController::accelaration)
        .Field("turn", &ArcadeVehicleController::turn)
        .Field("gravity", &ArcadeVehicleController::gravity)
        .Field("downforce", &ArcadeVehicleController::downforce)
        .Field("decelerationMultiplier", &ArcadeVehicleController::decelerationMultiplier)
        .Field("airControl", &ArcadeVehicleController::airControl)
        .Field("driftMode", &ArcadeVehicleController::driftMode)
        .Field("driftMultiplier", &ArcadeVehicleController::driftMultiplier)
        .Field("aiMode", &ArcadeVehicleController::aiMode)
        .Field("rb", &ArcadeVehicleController::rb)
        .Field("carBody", &ArcadeVehicleController::carBody)
        .Field("frictionCurve", &ArcadeVehicleController::frictionCurve)
        .Field("turnCurve", &ArcadeVehicleController::turnCurve)
        .Field("frictionMaterial", &ArcadeVehicleController::frictionMaterial)
        .Field("bodyMesh", &ArcadeVehicleController::bodyMesh)
        .Field("frontWheels", &ArcadeVehicleController::frontWheels)
        .Field("rearWheels", &ArcadeVehicleController::rearWheels)
        .Field("useEffects", &ArcadeVehicleController::useEffects)
        .Field("RLSkid", &ArcadeVehicleController::RLSkid)
        .Field("RRSkid", &ArcadeVehicleController::RRSkid)
        .Field("RLSmoke", &ArcadeVehicleController::RLSmoke)
        .Field("RRSmoke", &ArcadeVehicleController::RRSmoke)
        .Field("bodyTilt", &ArcadeVehicleController::bodyTilt)
        .Field("engineSound", &ArcadeVehicleController::engineSound)
        .Field("minPitch", &ArcadeVehicleController::minPitch)
        .Field("maxPitch", &ArcadeVehicleController::maxPitch)
        .Field("skidSound", &ArcadeVehicleController::skidSound)
        .Field("breakLights", &ArcadeVehicleController::breakLights)
        .Field("breakMaterial", &ArcadeVehicleController::breakMaterial)
        .Field("noBreakMaterial", &ArcadeVehicleController::noBreakMaterial)
        .Field("aiTarget", &ArcadeVehicleController::aiTarget)
        .Field("aiBreakAngle", &ArcadeVehicleController::aiBreakAngle);
}

void ArcadeVehicleController::Start() {
    sphere_ = {};
    if (engine::Rigidbody* ball = Live(rb)) sphere_ = ball->GetComponent<engine::SphereCollider>();
    // The order matters: without `rb` the collider is missing too, so `rb` is tested first and the
    // message names the real cause.
    const char* missing = !Live(rb)        ? "rb (the rolling ball's Rigidbody)"
                          : !Live(sphere_) ? "a SphereCollider on rb's object"
                          : !Live(carBody) ? "carBody"
                                           : nullptr;
    if (missing) {
        engine::Log::Error(
            std::string("ArcadeVehicleController: ") + missing + " is missing; the vehicle is switched off", this);
        SetEnabled(false);
        return;
    }
    // Set nowhere else, so a vehicle that failed the test above does nothing in its updates even
    // if it is enabled again.
    ready_ = true;
    // The largest scale axis counts: a collider radius of 0.5 under scale (1, 2, 1) gives 1.0.
    radius = sphere_->Radius() * Largest(sphere_->transform()->LossyScale());

    joystick = {};
    if (auto hub = PlayerHub::Instance())
        if (GameHUDManager* controls = hub->ControllerHud().Get()) joystick = controls->Joystick();
    // An AI vehicle needs no stick and gets no warning. Setting the flag here keeps Update from
    // repeating this message in every frame.
    if (!joystick && !aiMode) {
        warnedNoStick_ = true;
        engine::Log::Warning("ArcadeVehicleController: no movement stick; the vehicle reads the input axes only", this);
    }

    virtualCamera = GetComponentInChildren<engine::VirtualCamera>(true);
    if (engine::VirtualCamera* camera = virtualCamera.Get()) camera->SetPriority(aiMode ? 0 : 1);

    // The friction is varied per vehicle: two vehicles on one material would
    // each overwrite what the other set. The one that started first keeps it.
    if (frictionMaterial) {
        for (ArcadeVehicleController* other : gameObject()->GetWorld()->FindObjectsOfType<ArcadeVehicleController>()) {
            // Vehicles that have not started yet are skipped; they make this same comparison in
            // their own Start and then find this one.
            if (other == this || !other->Started() || other->frictionMaterial != frictionMaterial) continue;
            engine::Log::Warning("ArcadeVehicleController: frictionMaterial \"" + frictionMaterial->Name() +
                                     "\" is shared with \"" + other->gameObject()->Name() +
                                     "\"; this vehicle takes its own copy",
                                 this);
            auto own = std::make_shared<engine::PhysicMaterial>(*frictionMaterial);
            own->SetName(frictionMaterial->Name() + " (Instance)");
            // The collider must follow to the copy, or the friction set in FixedUpdate would not
            // reach the ball. A collider with some other material keeps it.
            if (sphere_->material == frictionMaterial) sphere_->material = own;
            frictionMaterial = std::move(own);
            break;
        }
    }
}

void ArcadeVehicleController::OnEnable() {
    // Both sounds start here; while driving, AudioManager changes the engine's pitch and the skid
    // sound's mute state instead of restarting them.
    if (engine::AudioSource* s = Live(skidSound)) s->Play();
    if (engine::AudioSource* s = Live(engineSound)) s->Play();
    if (engine::Rigidbody* b = Live(rb)) b->SetIsKinematic(false);
    if (engine::Rigidbody* b = Live(carBody)) b->SetIsKinematic(false);
}

void ArcadeVehicleController::OnDisable() {
    if (engine::AudioSource* s = Live(skidSound)) s->Stop();
    if (engine::AudioSource* s = Live(engineSound)) s->Stop();
    if (engine::Rigidbody* b = Live(rb)) b->SetIsKinematic(true);
    if (engine::Rigidbody* b = Live(carBody)) b->SetIsKinematic(true);
}

bool ArcadeVehicleController::HasTarget() const {
    return Live(aiTarget) != nullptr;
}

// Measures the ball's scaled radius anew on each call. The ray starts at the centre and reaches
// 0.2 beyond the surface: with radius 0.5 it is 0.7 long. The sphere cast starts one radius above
// the centre and goes along the vehicle's own down axis. Update and FixedUpdate both call this, so
// `hit` and `origin` belong to the latest call of either.
bool ArcadeVehicleController::Grounded() {
    const engine::Rigidbody* ball = rb.Get();
    const engine::SphereCollider* sphere = sphere_.Get();
    if (!ball || !sphere) return false;
    const glm::vec3 centre = ball->transform()->Position();
    const float present = sphere->Radius() * Largest(sphere->transform()->LossyScale());
    origin = centre + Vec3::Up * present;
    const float reach = present + 0.2f;
    // A trigger volume on a drivable layer (a finish line) is no ground.
    switch (groundCheck) {
        case GroundCheck::Sphere:
            return engine::Physics::SphereCast(origin, radius + 0.1f, -transform()->Up(), hit, reach, drivableSurface,
                                               engine::QueryTriggerInteraction::Ignore);
        case GroundCheck::RayCast:
            return engine::Physics::Raycast(centre, Vec3::Down, hit, reach, drivableSurface,
                                            engine::QueryTriggerInteraction::Ignore);
    }
    return false;
}

void ArcadeVehicleController::Update() {
    if (!ready_ || !Live(rb) || !Live(carBody)) return;
    if (aiMode) {
        if (HasTarget()) {
            AIGenerateStats();
        } else {
            // Without a target (or with a destroyed one) an AI vehicle has no
            // input at all; it must never pick up the player's.
            horizontalInput = verticalInput = 0.0f;
            aiTurn = aiSpeed = aiBreak = 0.0f;
        }
    } else {
        const ::Joystick* stick = joystick.Get();
        if (!stick && !warnedNoStick_) {
            warnedNoStick_ = true;
            engine::Log::Warning("ArcadeVehicleController: no movement stick; the vehicle reads the input axes only",
                                 this);
        }
        // Axis and stick are added, so either one steers alone and a missing stick counts as 0.
        horizontalInput = engine::Input::GetAxis("Horizontal") + (stick ? stick->Horizontal() : 0.0f);
        verticalInput = engine::Input::GetAxis("Vertical") + (stick ? stick->Vertical() : 0.0f);
    }
    // Must come before the two calls below, which read the stored result rather than casting
    // again.
    frameGrounded_ = Grounded();
    Visuals();
    AudioManager();
}

// Needs a live target, which Update checks first through HasTarget. Writes `aiSpeed`, `aiTurn` and
// `aiBreak` for the next physics steps.
void ArcadeVehicleController::AIGenerateStats() {
    engine::Transform* self = transform();
    const glm::vec3 own = self->Position();
    const glm::vec3 toTarget = aiTarget->Position() - own;
    const float d = glm::length(toTarget);
    // On top of the target there is no direction; a zero vector avoids dividing by nearly 0.
    const glm::vec3 dir = d > 1e-5f ? toTarget / d : glm::vec3(0.0f);
    const glm::vec3 forward = self->Forward();
    const glm::vec3 flat = Vec3::ProjectOnPlane(dir, self->Up());
    // Height is taken out along the vehicle's up axis, so a target straight ahead but higher asks
    // for no turn.
    aiDesiredTurning = std::abs(Vec3::Angle(Vec3::Normalized(forward), flat));

    const float angle = Vec3::Angle(dir, forward);
    // This value lasts for a target farther than 1 that is not ahead; the other branches below
    // replace it.
    aiBreak = angle > aiBreakAngle && carVelocity.z > 15.0f ? 1.0f : 0.0f;
    if (d > 1.0f) {
        if (Vec3::Dot(dir, forward) > 0.0f) {
            aiSpeed = 1.0f;
            // Ahead and nearer than 5, the brake value of 1 also cuts the throttle in
            // GroundedStep, although `aiSpeed` stays 1.
            aiBreak = d < 5.0f ? 1.0f : 0.0f;
        } else {
            aiSpeed = d > 5.0f ? 1.0f : -1.0f;  // a near target behind: back up to it
        }
        const float signedAngle = Vec3::SignedAngle(forward, dir, Vec3::Up);
        // The curve gives the strength and the signed angle the side: 45 degrees reads the curve
        // at 0.5, and a negative angle flips the result.
        const float steer = turnCurve.Evaluate(aiDesiredTurning / 90.0f);
        aiTurn = signedAngle > 0.0f ? steer : -steer;
    } else {
        // Both values are below the brake's 0.1: arrived, it rolls on.
        aiBreak = carVelocity.z > 1.0f ? -1.0f : 0.0f;
        aiTurn = 0.0f;
    }
}

void ArcadeVehicleController::FixedUpdate() {
    if (!ready_) return;
    engine::Rigidbody* body = Live(carBody);
    if (!body || !Live(rb) || !Live(sphere_)) return;

    // The inverse rotation brings the world velocity into the body's axes. This must precede the
    // steps below, which steer and scale by it.
    carVelocity = glm::inverse(body->Rotation()) * body->Velocity();
    if (carVelocity.x != 0.0f && frictionMaterial) {
        // Sliding sideways at 20 reads the curve at 0.2; the absolute value makes left and right
        // slides equal.
        const float friction = frictionCurve.Evaluate(std::abs(carVelocity.x / 100.0f));
        if (std::isfinite(friction) && friction != frictionMaterial->DynamicFriction())
            frictionMaterial->SetDynamicFriction(friction);
    }
    // Placed after the friction update: an AI vehicle without a target still gets its friction but
    // no steering, throttle or righting.
    if (aiMode && !HasTarget()) return;

    const float step = engine::Time::FixedDeltaTime();
    const float jump = engine::Input::GetAxis("Jump");
    if (Grounded())
        GroundedStep(step, jump);
    else
        AirborneStep(step);
}

// Runs straight after a successful Grounded(), since it reads `hit.normal`. `jump` is the
// handbrake and affects the player's vehicle alone.
void ArcadeVehicleController::GroundedStep(float step, float jump) {
    engine::Rigidbody& body = *carBody.Get();
    engine::Rigidbody& ball = *rb.Get();
    // Rolling backwards flips the torque, so the same steering input swings the body the opposite
    // way.
    const float sign = carVelocity.z >= 0.0f ? 1.0f : -1.0f;
    float k = turnCurve.Evaluate(OfMaxSpeed(glm::length(carVelocity)));
    if (!aiMode && driftMode && jump > 0.1f) k *= driftMultiplier;

    if (verticalInput > 0.1f || aiSpeed > 0.1f || carVelocity.z > 1.0f || verticalInput < -0.1f || aiSpeed < -0.1f ||
        carVelocity.z < -1.0f) {
        const float s = aiMode ? aiTurn : horizontalInput;
        AddBodyTorque(Vec3::Up * (s * sign * turn * 100.0f * k));
    }

    using C = engine::RigidbodyConstraints;
    // The AI replaces the ball's whole constraint set, while the player's branch keeps the other
    // flags. With `driftMode` on, the player's constraints stay untouched and the handbrake
    // strengthens the turn instead.
    if (aiMode) {
        ball.SetConstraints(aiBreak > 0.1f ? C::FreezeRotationX : C::None);
    } else if (!driftMode) {
        const C others = ball.Constraints() & ~C::FreezeRotationX;
        ball.SetConstraints(jump > 0.1f ? others | C::FreezeRotationX : others);
    }

    const glm::quat rotation = body.Rotation();
    const glm::vec3 forward = rotation * Vec3::Forward;
    // The share of the gap to the wanted velocity closed per step: `accelaration` 50 with a 0.02 s
    // step gives 0.1, so from rest toward 20 the first step reaches 2. The clamp prevents
    // overshoot.
    const float blend = Mathf::Clamp(accelaration / 10.0f * step, 0.0f, 1.0f);
    const float throttle = aiMode
                               ? (std::abs(aiSpeed) > 0.1f && aiBreak < 0.1f ? aiSpeed : 0.0f)
                               : (std::abs(verticalInput) > 0.1f && (driftMode || jump < 0.1f) ? verticalInput : 0.0f);
    if (throttle != 0.0f) {
        const glm::vec3 v = ball.Velocity();
        // The whole vector is blended, so sideways and vertical motion also fade toward the
        // forward axis.
        SetBallVelocity(v + (forward * (throttle * maxSpeed) - v) * blend);
    }
    if (!aiMode) {
        // Coasting divides the speed once per step, whatever its length: the default 1.25 gives a
        // divisor of 1.03125, taking 10 to about 9.7.
        if (std::abs(verticalInput) < 0.1f && jump < 0.1f && decelerationMultiplier > 0.0f)
            SetBallVelocity(ball.Velocity() / (1.0f + 0.025f * decelerationMultiplier));
        // Multiplying by the mass gives light and heavy balls the same push per kilogram.
        const glm::vec3 down = -transform()->Up() * (downforce * ball.Mass());
        if (Finite(down)) ball.AddForce(down);
    }

    // The shortest turn from the body's up axis to the ground normal keeps the heading. Taking 12
    // percent per step, a 10 degree tilt first closes by 1.2 degrees.
    const glm::quat toGround = Quat::FromToRotation(rotation * Vec3::Up, hit.normal) * rotation;
    RotateBody(Quat::Slerp(rotation, toGround, 0.12f));
}

// Rights the body toward world up by 2 percent per step, far more gently than on the ground. An AI
// vehicle gets that and the effects switched off, nothing more.
void ArcadeVehicleController::AirborneStep(float step) {
    engine::Rigidbody& body = *carBody.Get();
    engine::Rigidbody& ball = *rb.Get();
    const glm::quat rotation = body.Rotation();
    const glm::quat upright = Quat::FromToRotation(rotation * Vec3::Up, Vec3::Up) * rotation;
    RotateBody(Quat::Slerp(rotation, upright, 0.02f));
    if (useEffects) SetEffects(false, false);
    if (aiMode) return;
    if (airControl) {
        const float k = turnCurve.Evaluate(OfMaxSpeed(glm::length(carVelocity)));
        AddBodyTorque(Vec3::Up * (horizontalInput * turn * 100.0f * k));
    }
    // `gravity` counts twice: 7 with a 0.02 s step adds 7 * 0.14 = 0.98 of falling speed per step.
    // The clamp limits the gain to `gravity` itself.
    SetBallVelocity(ball.Velocity() + Vec3::Down * (gravity * Mathf::Clamp(step * gravity, 0.0f, 1.0f)));
}

// A velocity that is not finite is dropped and the ball keeps its present one; torque and rotation
// below follow the same rule.
void ArcadeVehicleController::SetBallVelocity(const glm::vec3& velocity) {
    if (Finite(velocity)) rb->SetVelocity(velocity);
}

void ArcadeVehicleController::AddBodyTorque(const glm::vec3& torque) {
    if (Finite(torque)) carBody->AddTorque(torque);
}

void ArcadeVehicleController::RotateBody(const glm::quat& rotation) {
    if (Finite(rotation)) carBody->MoveRotation(rotation);
}

void ArcadeVehicleController::SetEffects(bool skid, bool smoke) {
    for (const auto* trail : {&RLSkid, &RRSkid})
        if (engine::TrailRenderer* t = Live(*trail)) t->SetEmitting(skid);
    for (const auto* effect : {&RLSmoke, &RRSmoke}) {
        engine::ParticleSystem* p = Live(*effect);
        if (!p) continue;
        if (smoke)
            p->Play();
        else
            p->Stop();
    }
}

// Relies on Update having checked `rb`, which is read here without a test.
void ArcadeVehicleController::Visuals() {
    const float steer = aiMode ? aiTurn : horizontalInput;
    // Weights given per physics step, scaled to this frame's length.
    const float frames = engine::Time::DeltaTime() / engine::Time::FixedDeltaTime();
    const glm::quat ballRotation = rb->transform()->LocalRotation();

    for (const engine::Ref<engine::Transform>& ref : frontWheels) {
        engine::Transform* wheel = Live(ref);
        if (!wheel) continue;
        const glm::vec3 e = Quat::EulerAngles(wheel->LocalRotation());
        // Full steering is 30 degrees. The wheel takes the steering and its first child the ball's
        // rolling, so the two rotations do not overwrite each other.
        const glm::quat target = Quat::Euler(e.x, steer * 30.0f, e.z);
        wheel->SetLocalRotation(Quat::Slerp(wheel->LocalRotation(), target, aiMode ? 0.1f : 0.7f * frames));
        if (wheel->ChildCount() > 0) wheel->GetChild(0)->SetLocalRotation(ballRotation);
    }
    for (std::size_t i = 0; i < rearWheels.size() && i < 2; ++i)
        if (engine::Transform* wheel = Live(rearWheels[i])) wheel->SetLocalRotation(ballRotation);

    if (engine::Transform* mesh = Live(bodyMesh)) {
        glm::quat target = Quat::Identity();
        if (carVelocity.z > 1.0f) {
            const float yaw = Quat::EulerAngles(mesh->LocalRotation()).y;
            // The nose pitch grows with speed up to 5 degrees: half of `maxSpeed` gives -2.5. At 1
            // or slower, or in reverse, the body eases back to level.
            const float pitch = -5.0f * Mathf::Clamp(OfMaxSpeed(carVelocity.z), 0.0f, 1.0f);
            const float roll =
                aiMode ? Mathf::Clamp(aiDesiredTurning * aiTurn, -bodyTilt, bodyTilt) : bodyTilt * horizontalInput;
            target = Quat::Euler(pitch, yaw, roll);
        }
        mesh->SetLocalRotation(Quat::Slerp(mesh->LocalRotation(), target, aiMode ? 0.05f : 0.4f * frames));

        // The drift yaw goes on the parent, apart from the mesh's own tilt. It reaches 45 degrees
        // at full input, mirrors in reverse, and eases back to 0 once the handbrake is released.
        if (!aiMode && driftMode)
            if (engine::Transform* pivot = mesh->Parent()) {
                glm::quat drift = Quat::Identity();
                if (engine::Input::GetAxis("Jump") > 0.1f)
                    drift = Quat::Euler(0.0f, horizontalInput * 45.0f * (carVelocity.z < 0.0f ? -1.0f : 1.0f), 0.0f);
                pivot->SetLocalRotation(Quat::Slerp(pivot->LocalRotation(), drift, 0.1f * frames));
            }
    }

    // Skipped in the air, where AirborneStep has switched the effects off; setting them here would
    // turn them on again.
    if (useEffects && frameGrounded_)
        SetEffects(std::abs(carVelocity.x) > 10.0f, std::abs(carVelocity.z) > smokeThreshold);

    const std::shared_ptr<engine::Material>& lights = verticalInput < -0.1f ? breakMaterial : noBreakMaterial;
    // A light already showing the right material is left alone, and an unset material changes
    // nothing.
    for (const engine::Ref<engine::Renderer>& ref : breakLights)
        if (engine::Renderer* light = Live(ref); light && lights && light->SharedMaterial() != lights)
            light->SetSharedMaterial(lights);
}

void ArcadeVehicleController::AudioManager() {
    // Pitch follows speed in either direction: from 1 to 2, half of `maxSpeed` gives 1.5, and the
    // clamp holds it at `maxPitch` beyond full speed.
    if (engine::AudioSource* engineAudio = Live(engineSound))
        engineAudio->SetPitch(minPitch +
                              (maxPitch - minPitch) * Mathf::Clamp(OfMaxSpeed(std::abs(carVelocity.z)), 0.0f, 1.0f));
    if (engine::AudioSource* skid = Live(skidSound)) skid->SetMute(std::abs(carVelocity.x) < 10.0f && frameGrounded_);
}
