#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/rig/VirtualCamera.h"
#include "game/player/Joystick.h"

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

// An arcade vehicle made of two bodies: an invisible rolling ball (`rb`)
// that carries the motion and a car body (`carBody`) turned by torque and
// kept aligned with the ground. Each physics step sets the ball's velocity
// toward the body's forward axis for throttle, brakes, coasts, pushes it
// down, and in the air rights the body and adds gravity. Each frame it reads
// the player's input, or in AI mode steers toward `aiTarget`, then moves the
// wheels and the body, the skid marks, smoke and brake lights, and the
// engine and skid sounds. Its own follow camera (a rig camera among its
// children) gets priority 1 for the player's vehicle and 0 for an AI one.
// Disabling it parks the vehicle: both bodies kinematic, both sounds stopped.
class ArcadeVehicleController : public engine::Component {
    ENGINE_COMPONENT(ArcadeVehicleController, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ArcadeVehicleController>& b);

    enum class GroundCheck : int { RayCast = 0, Sphere = 1 };

    float smokeThreshold = 5.0f;  // forward speed above which smoke plays (metres per second)
    GroundCheck groundCheck = GroundCheck::RayCast;
    int drivableSurface = 0;  // layer mask of the ground
    float maxSpeed = 0.0f;    // metres per second
    float accelaration = 0.0f;
    float turn = 0.0f;
    float gravity = 7.0f;  // extra fall while airborne
    float downforce = 5.0f;
    float decelerationMultiplier = 1.25f;
    bool airControl = false;
    bool driftMode = false;
    float driftMultiplier = 1.5f;
    bool aiMode = false;
    engine::Ref<engine::Rigidbody> rb;       // the rolling ball, with its sphere collider
    engine::Ref<engine::Rigidbody> carBody;  // the body turned and aligned
    engine::RaycastHit hit;                  // the last ground hit
    engine::AnimationCurve frictionCurve;    // sideways speed / 100 -> dynamic friction
    engine::AnimationCurve turnCurve;        // speed / maxSpeed -> turn factor; the AI's angle / 90 -> steering
    std::shared_ptr<engine::PhysicMaterial> frictionMaterial;
    engine::Ref<engine::Transform> bodyMesh;  // its parent takes the drift yaw
    std::vector<engine::Ref<engine::Transform>> frontWheels{2};
    std::vector<engine::Ref<engine::Transform>> rearWheels{2};
    bool useEffects = false;
    engine::Ref<engine::TrailRenderer> RLSkid;
    engine::Ref<engine::TrailRenderer> RRSkid;
    engine::Ref<engine::ParticleSystem> RLSmoke;
    engine::Ref<engine::ParticleSystem> RRSmoke;
    glm::vec3 carVelocity{0.0f};  // the body's velocity in its own axes (x sideways, z forward)
    float bodyTilt = 0.0f;        // degrees of the largest body roll
    engine::Ref<engine::AudioSource> engineSound;
    float minPitch = 0.0f;
    float maxPitch = 0.0f;
    engine::Ref<engine::AudioSource> skidSound;
    std::vector<engine::Ref<engine::Renderer>> breakLights;
    std::shared_ptr<engine::Material> breakMaterial;
    std::shared_ptr<engine::Material> noBreakMaterial;
    float radius = 0.0f;  // the ball's radius, taken at start (metres)
    float horizontalInput = 0.0f;
    float verticalInput = 0.0f;
    glm::vec3 origin{0.0f};  // where the last ground test started
    engine::Ref<engine::Transform> aiTarget;
    float aiBreakAngle = 30.0f;  // degrees
    float aiTurn = 1.0f;
    float aiSpeed = 1.0f;
    float aiBreak = 0.0f;
    float aiDesiredTurning = 0.0f;  // degrees
    engine::Ref<engine::VirtualCamera> virtualCamera;
    engine::Ref<::Joystick> joystick;

    // The ground test: whether the ball stands on drivable ground; fills
    // `origin` and `hit`.
    bool Grounded();
    // The AI's throttle, brake and steering toward its target.
    void AIGenerateStats();
    // Wheels, body, drift yaw, effects and brake lights.
    void Visuals();
    // Engine pitch and the skid sound.
    void AudioManager();

    // Public so a benchmark can time one step of the game code alone.
    void Update() override;
    void FixedUpdate() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // x / maxSpeed, or 0 when maxSpeed is 0 or less: no ratio may be
    // infinite or NaN, since each one reaches torques and rotations.
    float OfMaxSpeed(float x) const { return maxSpeed > 0.0f ? x / maxSpeed : 0.0f; }
    bool HasTarget() const;
    // The physics step's parts, after the friction update.
    void GroundedStep(float step, float jump);
    void AirborneStep(float step);
    void SetBallVelocity(const glm::vec3& velocity);
    void AddBodyTorque(const glm::vec3& torque);
    void RotateBody(const glm::quat& rotation);
    void SetEffects(bool skid, bool smoke);

    engine::Ref<engine::SphereCollider> sphere_;
    bool ready_ = false;  // the ball, its collider and the body are there
    bool warnedNoStick_ = false;
    bool frameGrounded_ = false;
};

ENGINE_ENUM_NAMES(ArcadeVehicleController::GroundCheck, {ArcadeVehicleController::GroundCheck::RayCast, "RayCast"},
                  {ArcadeVehicleController::GroundCheck::Sphere, "Sphere"})
