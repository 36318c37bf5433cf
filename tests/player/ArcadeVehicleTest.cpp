/*
 * Drives a vehicle controller in a small world and checks what single physics steps do to its
 * ball, body, wheels, sounds and effects. Make builds the objects inactive with plain settings, a
 * test changes what it needs, Wake activates them and spends one frame, and Step then runs frames
 * of 0.02 seconds. Input comes from the input system's axes and the Jump button, or from aiTarget
 * in AI mode. Gone destroys the vehicle and clears the axes and the button, so the cases of a
 * table can share one world.
 */
#include "support/GameFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/rig/VirtualCamera.h"
#include "game/play/GameManager.h"
#include "game/player/GameHUDManager.h"
#include "game/player/ArcadeVehicleController.h"
#include "game/player/Joystick.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <string>

using engine::LogLevel;
using engine::Quat;
using engine::RigidbodyConstraints;

namespace {

constexpr int kGroundLayer = 8;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace

// A hub with a stick, slick ground on its own layer, and vehicles whose ball
// and body float without gravity or drag: each step moves them by the
// controller's rules alone. The body is left unjoined, so the ball's
// velocity is exactly what the controller set.
class ArcadeVehicleTest : public testing_support::GameTest {
protected:
    struct Vehicle {
        ArcadeVehicleController* c = nullptr;
        engine::Rigidbody* ball = nullptr;
        engine::Rigidbody* body = nullptr;
        engine::Transform* pivot = nullptr;
        engine::Transform* mesh = nullptr;
    };

    void SetUp() override {
        GameTest::SetUp();
        input = world->EnsureSystem<engine::InputSystem>();
        stick = world->CreateGameObject("Stick")->AddComponent<Joystick>();
        engine::GameObject* controls = Dormant("Controls");
        controls->AddComponent<GameHUDManager>()->joystick = stick;
        controls->SetActive(true);
        engine::GameObject* hub = Dormant("GameManager");
        hub->AddComponent<GameManager>()->controllerHud = controls->GetComponent<GameHUDManager>();
        hub->SetActive(true);

        slick = std::make_shared<engine::PhysicMaterial>();
        slick->SetDynamicFriction(0.0f);
        engine::GameObject* ground = world->CreateGameObject("Ground");
        ground->SetLayer(kGroundLayer);
        // The box is 1 high and centred at -0.5, so the ground's surface is at y 0. It reaches 100
        // to each side, which leaves room beyond it for the slope test.
        ground->transform()->SetPosition({0, -0.5f, 0});
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->size = glm::vec3(200, 1, 200);
        box->material = slick;
    }

    // Components added to an inactive object do not wake yet, so their fields can be set in any
    // order before SetActive(true).
    engine::GameObject* Dormant(const char* name) {
        engine::GameObject* g = world->CreateGameObject(name);
        g->SetActive(false);
        return g;
    }

    // A vehicle standing on the ground at `at`, not yet awake.
    Vehicle Make(const glm::vec3& at = glm::vec3(0.0f), const char* name = "Car") {
        Vehicle v;
        engine::GameObject* ballObject = Dormant((std::string(name) + "Ball").c_str());
        ballObject->transform()->SetPosition(at + glm::vec3(0, 0.5f, 0));
        v.ball = ballObject->AddComponent<engine::Rigidbody>();
        v.ball->useGravity = false;
        v.ball->angularDrag = 0.0f;
        auto* sphere = ballObject->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.5f;
        // Each vehicle gets a material of its own, because the controller writes the friction into
        // it while driving; sharing one has its own test.
        auto material = std::make_shared<engine::PhysicMaterial>();
        material->SetName(std::string(name) + "Tyres");
        material->SetDynamicFriction(0.0f);
        sphere->material = material;

        engine::GameObject* car = Dormant(name);
        car->transform()->SetPosition(at + glm::vec3(0, 0.5f, 0));
        v.body = car->AddComponent<engine::Rigidbody>();
        v.body->useGravity = false;
        v.body->angularDrag = 0.0f;
        // Raises the physics' cap on angular speed, so that it does not clip the spin from
        // steering: the drift test compares two spins by their ratio.
        v.body->maxAngularVelocity = 1000.0f;
        engine::GameObject* pivot = world->CreateGameObject("Pivot");
        pivot->transform()->SetParent(car->transform(), false);
        engine::GameObject* mesh = world->CreateGameObject("Mesh");
        mesh->transform()->SetParent(pivot->transform(), false);
        v.pivot = pivot->transform();
        v.mesh = mesh->transform();

        v.c = car->AddComponent<ArcadeVehicleController>();
        v.c->rb = v.ball;
        v.c->carBody = v.body;
        // A mask with one bit per layer, not a layer number: 1 << 8 is 256. Objects on other
        // layers are no ground to the vehicle.
        v.c->drivableSurface = 1 << kGroundLayer;
        v.c->maxSpeed = 20.0f;
        v.c->accelaration = 10.0f;
        v.c->turn = 1.0f;
        v.c->turnCurve = engine::AnimationCurve::Constant(0, 1, 1);
        v.c->frictionCurve = engine::AnimationCurve::Constant(0, 1, 0);
        v.c->frictionMaterial = material;
        v.c->bodyMesh = v.mesh;
        return v;
    }
    // The controller comes alive here for the first time, so what it needs at its start has to be
    // set before. Tests set velocities after this call, so that the first controlled step begins
    // from exactly those.
    void Wake(const Vehicle& v) {
        v.ball->gameObject()->SetActive(true);
        v.c->gameObject()->SetActive(true);
        // One frame of one physics step: the step comes before its start, so
        // it starts and reads its input; its first step is the next frame's.
        Frames(1, 0.02);
    }
    void Step(int n = 1) { Frames(n, 0.02); }
    // Clears a vehicle away between the cases of a table; the frame at the end lets the
    // destruction take effect. It does not reset the stick, nor destroy what a test made outside
    // the car and the ball.
    void Gone(const Vehicle& v) {
        engine::Object::Destroy(v.ball->gameObject());
        engine::Object::Destroy(v.c->gameObject());
        input->SetAxis("Vertical", 0);
        input->SetAxis("Horizontal", 0);
        input->SetButton("Jump", false);
        Frames(1, 0.02);
    }

    engine::InputSystem* input = nullptr;
    Joystick* stick = nullptr;
    std::shared_ptr<engine::PhysicMaterial> slick;
};

// Throttle closes a fixed share of the gap to maxSpeed a step: from 0, 20 * 0.02 = 0.4, then 0.4 +
// 19.6 * 0.02 = 0.792. Coasting divides instead of subtracting, so the speed nears 0 without
// changing sign: 10 / 1.03125 = 9.69697, and again 9.40312.
TEST_F(ArcadeVehicleTest, ThrottleCoastingAndAirborneGravityPerStep) {
    struct Case {
        const char* what;
        float lift, decelerationMultiplier, vertical;
        glm::vec3 start, afterOne, afterTwo;
    } cases[] = {
        {"throttle 1 goes 2 % of the way to 20", 0, 1.25f, 1, {0, 0, 0}, {0, 0, 0.4f}, {0, 0, 0.792f}},
        {"coasting divides by 1.03125", 0, 1.25f, 0, {0, 0, 10}, {0, 0, 9.69697f}, {0, 0, 9.40312f}},
        {"a multiplier of 0 does not coast", 0, 0, 0, {0, 0, 10}, {0, 0, 10}, {0, 0, 10}},
        {"airborne it gains 0.98 down a step", 5, 1.25f, 0, {0, 0, 3}, {0, -0.98f, 3}, {0, -1.96f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle v = Make({0, c.lift, 0});
        v.c->decelerationMultiplier = c.decelerationMultiplier;
        input->SetAxis("Vertical", c.vertical);
        Wake(v);
        v.ball->SetVelocity(c.start);
        Step();
        const glm::vec3 one = v.ball->Velocity();
        Step();
        const glm::vec3 two = v.ball->Velocity();
        EXPECT_NEAR(one.z, c.afterOne.z, 1e-3f);
        EXPECT_NEAR(two.z, c.afterTwo.z, 1e-3f);
        EXPECT_NEAR(one.x, 0, 1e-4f);
        if (c.lift > 0) {
            EXPECT_NEAR(one.y, c.afterOne.y, 1e-3f);
            EXPECT_NEAR(two.y, c.afterTwo.y, 1e-3f);
        }
        Gone(v);
    }
}

// Plays one grounded step in three combinations: throttle and steering alone, with Jump, and with
// Jump in drift mode. Without drift mode Jump is a brake, which takes away the throttle and
// freezes the ball's rotation about X; in drift mode it leaves both alone, turns harder and yaws
// the pivot.
TEST_F(ArcadeVehicleTest, JumpBrakesWithoutDriftModeAndDriftsWithIt) {
    // The steering torque of one grounded step, read as the body's spin.
    auto spinAfterStep = [&](bool drift, bool jump, glm::vec3& ballVelocity, RigidbodyConstraints& constraints,
                             float& pivotYaw) {
        // A new vehicle each call, so the runs can be compared: the body starts without spin, and
        // its spin after one step comes from that step's torque alone.
        Vehicle v = Make();
        v.c->driftMode = drift;
        input->SetAxis("Vertical", 1);
        input->SetAxis("Horizontal", 1);
        input->SetButton("Jump", jump);
        Wake(v);
        // A constraint set beforehand shows whether the brake adds its own to it or overwrites it.
        v.ball->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
        v.ball->SetVelocity({0, 0, 5});
        Step();
        ballVelocity = v.ball->Velocity();
        constraints = v.ball->Constraints();
        const float spin = v.body->AngularVelocity().y;
        // A further 0.3 seconds let the pivot ease toward its drift angle. DeltaAngle brings the
        // yaw into -180 to 180, so a small turn the other way reads as -10 and not 350.
        Frames(30, 0.01);
        pivotYaw = engine::Mathf::DeltaAngle(0, Quat::EulerAngles(v.pivot->LocalRotation()).y);
        Gone(v);
        return spin;
    };
    glm::vec3 velocity;
    RigidbodyConstraints constraints;
    float yaw = 0;

    const float plain = spinAfterStep(false, false, velocity, constraints, yaw);
    EXPECT_NEAR(velocity.z, 5 + (20 - 5) * 0.02f, 1e-3f) << "throttle";
    EXPECT_EQ(constraints, RigidbodyConstraints::FreezeRotationZ);
    EXPECT_GT(plain, 1.0f);

    spinAfterStep(false, true, velocity, constraints, yaw);
    EXPECT_NEAR(velocity.z, 5, 1e-3f) << "the brake cuts the throttle (and does not coast)";
    EXPECT_EQ(constraints, RigidbodyConstraints::FreezeRotationZ | RigidbodyConstraints::FreezeRotationX);
    EXPECT_NEAR(yaw, 0, 1e-3f) << "no drift yaw without drift mode";

    const float drifting = spinAfterStep(true, true, velocity, constraints, yaw);
    EXPECT_NEAR(velocity.z, 5 + (20 - 5) * 0.02f, 1e-3f) << "drifting keeps the throttle";
    EXPECT_EQ(constraints, RigidbodyConstraints::FreezeRotationZ) << "and leaves the constraints alone";
    EXPECT_NEAR(drifting / plain, 1.5f, 1e-3f) << "the turn factor times driftMultiplier";
    EXPECT_GT(yaw, 30.0f) << "the body yaws toward 45 degrees";
    EXPECT_LT(yaw, 45.01f);
}

TEST_F(ArcadeVehicleTest, OnASlopeTheBodyTurnsTowardTheGroundByRayOrBySphere) {
    // A slope of 20 degrees beyond the flat ground, on the drivable layer.
    engine::GameObject* slope = world->CreateGameObject("Slope");
    slope->SetLayer(kGroundLayer);
    const glm::quat tilt = Quat::Euler(-20, 0, 0);
    slope->transform()->SetPosition({200, -0.5f, 0});
    slope->transform()->SetRotation(tilt);
    slope->AddComponent<engine::BoxCollider>()->size = glm::vec3(20, 1, 20);
    const glm::vec3 normal = tilt * glm::vec3(0, 1, 0);
    // Both ways of looking for ground have to find the same normal and turn the body by the same
    // amount: 12 % of 20 degrees is 2.4 after one step.
    for (auto check : {ArcadeVehicleController::GroundCheck::RayCast, ArcadeVehicleController::GroundCheck::Sphere}) {
        SCOPED_TRACE(engine::EnumName(check));
        Vehicle v = Make({200, 0, 0});
        v.c->groundCheck = check;
        // Half the slope's thickness and the ball's radius, 0.5 each, put the centre 1 along the
        // normal.
        const glm::vec3 centre = glm::vec3(200, -0.5f, 0) + normal * 1.0f;  // resting on the slope
        v.ball->transform()->SetPosition(centre);
        v.body->transform()->SetPosition(centre);
        Wake(v);
        Step();
        EXPECT_TRUE(v.c->Grounded());
        EXPECT_NEAR(glm::dot(v.c->hit.normal, normal), 1.0f, 1e-3f);
        // 12 % of the way from upright to the slope's 20 degrees.
        EXPECT_NEAR(Quat::Angle(v.body->Rotation(), Quat::Identity()), 20 * 0.12f, 0.05f);
        Gone(v);
    }
}

// In the air a step turns the body 2 % of the way back to upright: from 30 degrees to 30 * 0.98 =
// 29.4.
TEST_F(ArcadeVehicleTest, AirborneTheBodyRightsItselfAndTheEffectsStop) {
    // A trigger volume under it on the drivable layer is no ground.
    engine::GameObject* zone = world->CreateGameObject("Zone");
    zone->SetLayer(kGroundLayer);
    zone->transform()->SetPosition({0, 4.75f, 0});  // its top 0.5 under the ball's centre
    auto* trigger = zone->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = glm::vec3(4, 0.5f, 4);
    Vehicle v = Make({0, 5, 0});
    v.c->useEffects = true;
    auto* skid = world->CreateGameObject("Skid")->AddComponent<engine::TrailRenderer>();
    auto* smoke = world->CreateGameObject("Smoke")->AddComponent<engine::ParticleSystem>();
    v.c->RLSkid = skid;
    v.c->RLSmoke = smoke;
    v.body->gameObject()->transform()->SetRotation(Quat::Euler(0, 0, 30));
    Wake(v);
    // Started by hand, so that finding it stopped after the step shows the controller stopped it.
    smoke->Play();
    Step();
    EXPECT_NEAR(Quat::Angle(v.body->Rotation(), Quat::Identity()), 30 * 0.98f, 0.02f);
    EXPECT_FALSE(skid->Emitting());
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_FALSE(v.c->Grounded());
    EXPECT_NEAR(v.ball->Velocity().y, -0.98f, 1e-3f);
}

// Sounds and effects follow the body's own velocity: sideways for the skid,
// forward for the smoke and the engine's pitch.
TEST_F(ArcadeVehicleTest, SkidSoundSmokeSkidMarksAndEnginePitch) {
    // On the ground the slide speed decides the sound and the marks: 12 is enough for both, 5 for
    // neither. Smoke needs forward speed: 10 gives it, 4 does not. In the air there are no marks,
    // but the sound is not muted.
    struct Case {
        const char* what;
        float lift, sideways, forward;
        bool skidMuted, skidding, smoking;
        // The pitch runs from minPitch to maxPitch with the share of top speed, whichever way the
        // body moves: at 10 of 20 it is 0.5 + 1.5 * 0.5 = 1.25, at 4 it is 0.8, and 30 backwards
        // is held at 2.
        float pitch;
    } cases[] = {
        {"sliding at 12 on the ground", 0, 12, 0, false, true, false, 0.5f},
        {"sliding at 5 on the ground", 0, 5, 0, true, false, false, 0.5f},
        {"in the air", 5, 0, 0, false, false, false, 0.5f},
        {"half speed forward smokes", 0, 0, 10, true, false, true, 1.25f},
        {"past top speed the pitch stays at its top", 0, 0, -30, true, false, true, 2.0f},
        {"slow: no smoke", 0, 0, 4, true, false, false, 0.8f},
    };
    auto clip = std::make_shared<engine::AudioClip>("Loop", 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle v = Make({0, c.lift, 0});
        v.c->useEffects = true;
        v.c->minPitch = 0.5f;
        v.c->maxPitch = 2.0f;
        engine::GameObject* audio = world->CreateGameObject("Audio");
        auto* engineSound = audio->AddComponent<engine::AudioSource>();
        auto* skidSound = audio->AddComponent<engine::AudioSource>();
        engineSound->clip = skidSound->clip = clip;
        engineSound->loop = skidSound->loop = true;
        v.c->engineSound = engineSound;
        v.c->skidSound = skidSound;
        auto* skid = world->CreateGameObject("Skid")->AddComponent<engine::TrailRenderer>();
        auto* smoke = world->CreateGameObject("Smoke")->AddComponent<engine::ParticleSystem>();
        v.c->RRSkid = skid;
        v.c->RRSmoke = smoke;
        Wake(v);
        EXPECT_TRUE(engineSound->IsPlaying());
        EXPECT_TRUE(skidSound->IsPlaying());
        // Set on the body, while the ball stays at rest: the effects must read the body.
        v.body->SetVelocity({c.sideways, 0, c.forward});
        Step();
        EXPECT_EQ(skidSound->Mute(), c.skidMuted);
        EXPECT_EQ(skid->Emitting(), c.skidding);
        EXPECT_EQ(smoke->IsPlaying(), c.smoking);
        EXPECT_NEAR(engineSound->Pitch(), c.pitch, 1e-4f);
        Gone(v);
        engine::Object::Destroy(audio);
    }
}

// The AI picks its throttle, steering and brake from where the target lies. At 8 behind it drives
// forward in a turn, at 3 behind it reverses, at 3 ahead it brakes, and within 1 it stops steering
// and keeps the throttle it had. Throttle -1 gives -20 * 0.02 = -0.4 in the first step.
TEST_F(ArcadeVehicleTest, TheAiBrakesReversesAndSteersTowardItsTarget) {
    struct Case {
        const char* what;
        glm::vec3 target;
        float speedBefore;
        float aiBreak, aiSpeed, aiTurn, ballSpeed;
    } cases[] = {
        {"3 ahead: brakes and does not throttle", {0, 0, 3}, 1, 1, 1, -1, 0},
        {"3 behind: reverses", {0, 0, -3}, 1, 0, -1, 1, -0.4f},
        {"8 behind on the left: forward, steering left", {-3, 0, -8}, 1, 0, 1, -1, 0.4f},
        {"8 behind on the right: steering right", {3, 0, -8}, 1, 0, 1, 1, 0.4f},
        {"within 1: no steering, the throttle kept", {0, 0, 0.5f}, -1, 0, -1, 0, -0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle v = Make();
        v.c->aiMode = true;
        v.c->aiSpeed = c.speedBefore;
        engine::GameObject* target = world->CreateGameObject("Target");
        target->transform()->SetPosition(c.target + glm::vec3(0, 0.5f, 0));
        v.c->aiTarget = target->transform();
        input->SetAxis("Vertical", 1);  // the player's input is not the AI's
        Wake(v);
        // The frame in Wake is enough for the AI to decide, so its choices can be read before the
        // first step acts on them.
        EXPECT_EQ(v.c->aiBreak, c.aiBreak);
        EXPECT_EQ(v.c->aiSpeed, c.aiSpeed);
        EXPECT_NEAR(v.c->aiTurn, c.aiTurn, 1e-5f);
        EXPECT_EQ(v.c->verticalInput, 0.0f);
        Step();
        EXPECT_NEAR(v.ball->Velocity().z, c.ballSpeed, 1e-3f);
        EXPECT_EQ(v.ball->Constraints(),
                  c.aiBreak > 0.1f ? RigidbodyConstraints::FreezeRotationX : RigidbodyConstraints::None);
        Gone(v);
        engine::Object::Destroy(target);
    }
}

// An AI vehicle without a target, or whose target was destroyed, has no
// input: it neither drives nor picks up the player's stick and axes.
TEST_F(ArcadeVehicleTest, AnAiVehicleWithoutALiveTargetHasNoInput) {
    auto lit = std::make_shared<engine::Material>();
    auto dark = std::make_shared<engine::Material>();
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "its target destroyed" : "no target");
        Vehicle v = Make();
        v.c->aiMode = true;
        v.c->breakMaterial = lit;
        v.c->noBreakMaterial = dark;
        auto* light = world->CreateGameObject("Light")->AddComponent<engine::Renderer>();
        v.c->breakLights = {light};
        engine::GameObject* target = world->CreateGameObject("Target");
        target->transform()->SetPosition({0, 0.5f, 20});
        if (destroyed) v.c->aiTarget = target->transform();
        Wake(v);
        if (destroyed) {
            Step(3);
            engine::Object::Destroy(target);
            Frames(1, 0.02);
        }
        // Both ways a player can drive are pushed, the axes and the stick, since picking up either
        // would show in the inputs or light the brake.
        input->SetAxis("Vertical", -1);
        input->SetAxis("Horizontal", 1);
        stick->inputDirection = {1, -1};
        // Set anew, because the second vehicle has already driven toward its target. It must still
        // be 4 after three steps: neither throttle nor coasting is applied.
        v.ball->SetVelocity({0, 0, 4});
        Step(3);
        EXPECT_EQ(v.c->horizontalInput, 0.0f);
        EXPECT_EQ(v.c->verticalInput, 0.0f);
        EXPECT_EQ(light->SharedMaterial(), dark) << "the player's brake does not light it";
        EXPECT_NEAR(v.ball->Velocity().z, 4, 1e-4f) << "its step ends after the friction update";
        // Gone clears the axes but not the stick, which the next pass would otherwise start with.
        stick->inputDirection = {0, 0};
        Gone(v);
        engine::Object::Destroy(light->gameObject());
    }
}

// Speed as a share of maxSpeed would divide by 0 here: 0 / 0 is not a number and 6 / 0 is
// infinite. Either would spread through the physics, since a sum or product with a NaN is NaN
// again. So the test drives, tilts, turns and flies with such a top speed, and with a negative
// one.
TEST_F(ArcadeVehicleTest, AZeroTopSpeedNeverPutsANonFiniteValueIntoThePhysics) {
    for (float maxSpeed : {0.0f, -5.0f}) {
        SCOPED_TRACE(maxSpeed);
        Vehicle v = Make();
        v.c->maxSpeed = maxSpeed;
        v.c->bodyTilt = 8;
        v.c->airControl = true;
        auto* engineSound = v.c->gameObject()->AddComponent<engine::AudioSource>();
        engineSound->clip = std::make_shared<engine::AudioClip>("Engine", 1.0f);
        v.c->engineSound = engineSound;
        v.c->minPitch = 0.5f;
        v.c->maxPitch = 2;
        Wake(v);
        input->SetAxis("Vertical", 1);
        input->SetAxis("Horizontal", 1);
        v.body->SetVelocity({3, 0, 6});
        Step(5);
        v.ball->transform()->SetPosition({0, 6, 0});  // and in the air
        Step(5);
        EXPECT_TRUE(Finite(v.c->carVelocity));
        EXPECT_TRUE(Finite(v.ball->Velocity()));
        EXPECT_TRUE(Finite(v.body->AngularVelocity()));
        EXPECT_TRUE(Finite(v.body->Rotation()));
        EXPECT_TRUE(Finite(v.mesh->LocalRotation()));
        EXPECT_EQ(engineSound->Pitch(), 0.5f);
        Gone(v);
    }
}

TEST_F(ArcadeVehicleTest, AMissingBallColliderOrBodyIsAnErrorAndSwitchesTheVehicleOff) {
    struct Case {
        const char* what;
        const char* names;
    } cases[] = {{"no ball", "rb"}, {"a ball without a sphere collider", "SphereCollider"}, {"no body", "carBody"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle v = Make();
        if (std::string(c.names) == "rb") v.c->rb = {};
        // DestroyImmediate takes the collider away before Wake, so the vehicle finds it missing at
        // its very start.
        if (std::string(c.names) == "SphereCollider")
            world->DestroyImmediate(v.ball->GetComponent<engine::SphereCollider>());
        if (std::string(c.names) == "carBody") v.c->carBody = {};
        Wake(v);
        input->SetAxis("Vertical", 1);
        // Three steps must give one error in all, not one a step, since the vehicle is switched
        // off at the first.
        Step(3);
        EXPECT_FALSE(v.c->Enabled());
        EXPECT_EQ(log.Count(LogLevel::Error, std::string(c.names) + " "), 1) << c.names;
        Gone(v);
        log.Clear();
    }
}

// The controller writes friction into its material as it slides, so a shared one would let two
// vehicles change each other's grip. The first to wake keeps it; the second gets one of its own
// and logs a warning naming the first.
TEST_F(ArcadeVehicleTest, TwoVehiclesOnOneFrictionMaterialEachGetTheirOwn) {
    Vehicle first = Make({-5, 0, 0}, "First");
    Vehicle second = Make({5, 0, 0}, "Second");
    second.c->frictionMaterial = first.c->frictionMaterial;
    second.ball->GetComponent<engine::SphereCollider>()->material = first.c->frictionMaterial;
    // A straight line makes the friction equal to the curve's input. Sliding at 50 then gives 0.5
    // and at 10 gives 0.1, whichever side it slides to, so the input is the sideways speed over
    // 100.
    first.c->frictionCurve = second.c->frictionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    const std::shared_ptr<engine::PhysicMaterial> shared = first.c->frictionMaterial;
    Wake(first);
    Wake(second);
    EXPECT_EQ(log.Count(LogLevel::Warning, "is shared with \"First\""), 1);
    EXPECT_EQ(first.c->frictionMaterial, shared) << "the first keeps it";
    ASSERT_NE(second.c->frictionMaterial, shared);
    // The new material has to reach the collider as well, or the physics would go on using the
    // shared one.
    EXPECT_EQ(second.ball->GetComponent<engine::SphereCollider>()->material, second.c->frictionMaterial);
    second.body->SetVelocity({50, 0, 0});  // sliding sideways at 50
    first.body->SetVelocity({-10, 0, 0});
    Step();
    EXPECT_NEAR(second.c->frictionMaterial->DynamicFriction(), 0.5f, 1e-3f);
    EXPECT_NEAR(shared->DynamicFriction(), 0.1f, 1e-3f);
}

TEST_F(ArcadeVehicleTest, DisablingParksTheVehicleAndTheCameraPriorityFollowsTheMode) {
    auto clip = std::make_shared<engine::AudioClip>("Loop", 2.0f);
    for (bool ai : {false, true}) {
        SCOPED_TRACE(ai ? "AI" : "player");
        Vehicle v = Make();
        v.c->aiMode = ai;
        engine::GameObject* cameraObject = world->CreateGameObject("FollowCamera");
        // No field is pointed at the camera: the controller has to find it among its children.
        cameraObject->transform()->SetParent(v.c->transform(), false);
        auto* camera = cameraObject->AddComponent<engine::VirtualCamera>();
        auto* sound = v.c->gameObject()->AddComponent<engine::AudioSource>();
        sound->clip = clip;
        sound->loop = true;
        v.c->engineSound = sound;
        Wake(v);
        EXPECT_EQ(camera->Priority(), ai ? 0 : 1);
        // Disabling makes both rigidbodies kinematic, so forces no longer move them, and stops the
        // engine's sound; enabling again must undo all of it.
        v.c->SetEnabled(false);
        EXPECT_TRUE(v.ball->IsKinematic());
        EXPECT_TRUE(v.body->IsKinematic());
        EXPECT_FALSE(sound->IsPlaying());
        v.c->SetEnabled(true);
        EXPECT_FALSE(v.ball->IsKinematic());
        EXPECT_FALSE(v.body->IsKinematic());
        EXPECT_TRUE(sound->IsPlaying());
        Gone(v);
    }
}

TEST_F(ArcadeVehicleTest, WheelsBodyAndBrakeLightsFollowTheInputAndTheSpeed) {
    Vehicle v = Make();
    v.c->bodyTilt = 8;
    v.c->turn = 0;  // no spin: the body's velocity stays along its forward axis
    engine::GameObject* front = world->CreateGameObject("FrontLeft");
    // The front wheel's own transform steers and its child tyre rolls, so the two rotations do not
    // mix; the rear wheel has nothing to steer and rolls itself.
    front->transform()->SetParent(v.c->transform(), false);
    engine::GameObject* tyre = world->CreateGameObject("Tyre");
    tyre->transform()->SetParent(front->transform(), false);
    engine::GameObject* rear = world->CreateGameObject("RearLeft");
    rear->transform()->SetParent(v.c->transform(), false);
    v.c->frontWheels = {front->transform(), {}};  // an empty slot is skipped
    v.c->rearWheels = {rear->transform()};
    auto lit = std::make_shared<engine::Material>();
    auto dark = std::make_shared<engine::Material>();
    v.c->breakMaterial = lit;
    v.c->noBreakMaterial = dark;
    auto* light = world->CreateGameObject("Light")->AddComponent<engine::Renderer>();
    v.c->breakLights = {light};
    Wake(v);
    EXPECT_EQ(light->SharedMaterial(), dark);

    // A turn of 40 degrees gives the wheels something to copy; a ball left upright would match
    // wheels that never moved.
    v.ball->transform()->SetRotation(Quat::Euler(40, 0, 0));
    v.body->SetVelocity({0, 0, 10});
    input->SetAxis("Horizontal", 1);
    Frames(60, 0.01);
    const glm::vec3 wheel = Quat::EulerAngles(front->transform()->LocalRotation());
    EXPECT_NEAR(wheel.y, 30, 0.1f) << "steered 30 degrees per unit of input";
    EXPECT_LT(Quat::Angle(tyre->transform()->LocalRotation(), v.ball->transform()->LocalRotation()), 0.01f);
    EXPECT_LT(Quat::Angle(rear->transform()->LocalRotation(), v.ball->transform()->LocalRotation()), 0.01f);
    // Half speed: pitched down 2.5 degrees, rolled by the tilt.
    EXPECT_LT(Quat::Angle(v.mesh->LocalRotation(), Quat::Euler(-2.5f, 0, 8)), 0.1f);

    input->SetAxis("Vertical", -1);
    // One frame is enough: the lights follow the input at once, without easing.
    Frames(1, 0.01);
    EXPECT_EQ(light->SharedMaterial(), lit);
    input->SetAxis("Vertical", 0);
    v.body->SetVelocity({0, 0, 1});
    v.ball->SetVelocity({0, 0, 1});
    Frames(120, 0.01);
    EXPECT_EQ(light->SharedMaterial(), dark);
    EXPECT_LT(Quat::Angle(v.mesh->LocalRotation(), Quat::Identity()), 0.1f) << "at 1 or less it settles back";
}
