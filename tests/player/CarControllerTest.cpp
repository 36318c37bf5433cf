/*
 * Drives a car with set stick and axis values, then compares the body's spin, velocity, position
 * and rotation with worked figures. A test builds the hub first if it wants a stick, makes the car
 * asleep, sets its fields, wakes it and runs frames. The fixture points only at the latest stick,
 * car and body, so tables that need a fresh car per row destroy the old one and run a short frame
 * first. Frame length matters: 0.02 seconds brings a physics step, while the shorter frames let
 * the car's own update run alone.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/play/GameManager.h"
#include "game/player/GameHUDManager.h"
#include "game/player/CarController.h"
#include "game/player/Joystick.h"

#include <glm/geometric.hpp>

using engine::LogLevel;
using engine::Quat;

// A hub with a movement stick, and a car floating without gravity or drag,
// so only the controller moves it. Objects wake once their fields are in.
class CarControllerTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        input = world->EnsureSystem<engine::InputSystem>();
    }
    // The stick reaches the car by way of the hub, which holds the HUD manager, which holds the
    // stick. Both holders stay inactive until their reference is set, so neither wakes with an
    // empty field.
    void Hub() {
        stick = world->CreateGameObject("Stick")->AddComponent<Joystick>();
        engine::GameObject* controls = Dormant("Controls");
        controls->AddComponent<GameHUDManager>()->joystick = stick;
        controls->SetActive(true);
        engine::GameObject* hub = Dormant("GameManager");
        hub->AddComponent<GameManager>()->controllerHud = controls->GetComponent<GameHUDManager>();
        hub->SetActive(true);
    }
    engine::GameObject* Dormant(const char* name) {
        engine::GameObject* g = world->CreateGameObject(name);
        g->SetActive(false);
        return g;
    }
    // Leaves the car asleep, so the caller can still set fields, rotation or children before
    // Wake(). It overwrites car and body without destroying an earlier car.
    CarController* MakeCar(const glm::vec3& at = glm::vec3(0.0f)) {
        car = Dormant("Car");
        car->transform()->SetPosition(at);
        body = car->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->angularDrag = 0.0f;
        body->maxAngularVelocity = 1000.0f;
        car->AddComponent<engine::BoxCollider>()->size = glm::vec3(1.0f, 0.4f, 2.0f);
        return car->AddComponent<CarController>();
    }
    void Wake() {
        car->SetActive(true);
        Frames(1, 0.01);  // starts it; too short for a physics step
    }
    void Step(int n = 1) { Frames(n, 0.02); }
    // The box is 1 thick and centred half a unit below the top: Ground(0) sits at -0.5 with its
    // upper face at 0. It reaches 25 each way, so nothing lies below x = 80.
    void Ground(float top) {
        engine::GameObject* g = world->CreateGameObject("Ground");
        g->transform()->SetPosition({0, top - 0.5f, 0});
        g->AddComponent<engine::BoxCollider>()->size = glm::vec3(50, 1, 50);
    }

    engine::InputSystem* input = nullptr;
    Joystick* stick = nullptr;
    engine::GameObject* car = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(CarControllerTest, SteeringReplacesTheSpinAboutTheWorldUpEachStep) {
    Hub();
    MakeCar();
    Wake();
    // Stick and axis are summed, then scaled by 100: 1 + 1 gives 200 and -0.5 gives -50. The rows
    // share one car and run in order, so the last row starts with the spin of 7 left by the row
    // before and must see it replaced by 0.
    struct Case {
        const char* what;
        float stick, axis, maxAngular, spin;
    } cases[] = {
        {"full right on the stick", 1, 0, 1000, 100},
        {"stick and axis add up", 1, 1, 1000, 200},
        {"left on the axis", 0, -0.5f, 1000, -50},
        {"the physics' own spin limit applies", 1, 0, 7, 7},
        {"released: no spin at the next step", 0, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        body->maxAngularVelocity = c.maxAngular;
        stick->inputDirection = {c.stick, 0};
        input->SetAxis("Horizontal", c.axis);
        Step();
        const glm::vec3 w = body->AngularVelocity();
        EXPECT_NEAR(w.y, c.spin, 1e-3f);
        EXPECT_NEAR(w.x, 0, 1e-4f);
        EXPECT_NEAR(w.z, 0, 1e-4f);
    }
}

TEST_F(CarControllerTest, ThrottlePushesAlongTheForwardAxisOnlyBelowTheSpeedLimit) {
    Hub();
    // One unit of input gains 0.02 in a step of 0.02 seconds. The limit is compared with the speed
    // before the push: 7.9 is below 8 and becomes 7.92, 8 gains nothing, and with a limit of 0
    // even a standing car is not below it.
    struct Case {
        const char* what;
        float maxSpeed, startSpeed, axis, stick, gain;  // gain: metres per second over one step
    } cases[] = {
        {"a limit of 0 never accelerates", 0, 0, 1, 0, 0},
        {"below the limit it is pushed", 8, 7.9f, 1, 0, 0.02f},
        {"at the limit it is not", 8, 8, 1, 0, 0},
        {"stick and axis at once push with 2", 8, 0, 1, 1, 0.04f},
        {"back on the stick pushes backward", 8, 0, 0, -1, -0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarController* controller = MakeCar();
        controller->maxSpeed = c.maxSpeed;
        car->transform()->SetRotation(Quat::Euler(0, 90, 0));  // forward is +x
        Wake();
        body->SetVelocity({c.startSpeed, 0, 0});
        input->SetAxis("Vertical", c.axis);
        stick->inputDirection = {0, c.stick};
        Step();
        EXPECT_NEAR(body->Velocity().x, c.startSpeed + c.gain, 1e-4f);
        EXPECT_NEAR(body->Velocity().z, 0, 1e-4f);
        engine::Object::Destroy(car);
        // The axis and the stick outlive the car, so they return to 0 here or the next row would
        // start with this row's input.
        input->SetAxis("Vertical", 0);
        stick->inputDirection = {0, 0};
        Frames(1, 0.01);
    }
    // Slowed below the limit again, it is pushed again.
    CarController* controller = MakeCar();
    controller->maxSpeed = 8;
    Wake();
    // This car is not rotated, so its forward axis is +z. The limit is judged afresh at each step:
    // 8 stays 8, then 7 becomes 7.02.
    body->SetVelocity({0, 0, 8});
    input->SetAxis("Vertical", 1);
    Step();
    EXPECT_NEAR(body->Velocity().z, 8, 1e-4f);
    body->SetVelocity({0, 0, 7});
    Step();
    EXPECT_NEAR(body->Velocity().z, 7.02f, 1e-4f);
}

TEST_F(CarControllerTest, ATippedCarIsSetUprightKeepingItsHeading) {
    Hub();
    // A reset drops pitch and roll and keeps the yaw of 30. The negative rows matter because -5 is
    // the same turn as 355 and must still count as a small tilt, while -51 must count as a large
    // one.
    struct Case {
        const char* what;
        glm::vec3 euler;
        bool reset;
    } cases[] = {
        {"rolled 51", {0, 30, 51}, true},  {"rolled -51", {0, 30, -51}, true}, {"pitched 51", {51, 30, 0}, true},
        {"rolled -5", {0, 30, -5}, false}, {"pitched -5", {-5, 30, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeCar();
        car->transform()->SetRotation(Quat::Euler(c.euler));
        Wake();
        Step();
        const glm::quat expected = c.reset ? Quat::Euler(0, 30, 0) : Quat::Euler(c.euler);
        EXPECT_LT(Quat::Angle(car->transform()->Rotation(), expected), 0.05f);
        engine::Object::Destroy(car);
        Frames(1, 0.01);
    }
}

// The ground snap looks for the nearest solid ground below: neither a
// trigger volume nor the car's own wheel may hold it up.
TEST_F(CarControllerTest, AFloatingCarIsStoppedAndPutBackOnTheGroundInTheSameFrame) {
    Hub();
    Ground(0.0f);
    engine::GameObject* finish = world->CreateGameObject("Finish");
    // The trigger spans heights 0.2 to 0.4. Taken for ground, it would be only 0.3 below a car at
    // 0.7, nearer than the 0.4 that is left alone, and the car would not drop to 0.5.
    finish->transform()->SetPosition({20, 0.3f, 0});
    auto* trigger = finish->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = glm::vec3(4, 0.2f, 4);
    struct Case {
        const char* what;
        glm::vec3 at;
        bool wheel;
        float y;
    } cases[] = {
        {"0.7 above is put at 0.5", {0, 0.7f, 0}, false, 0.5f},
        {"0.4 above is left alone", {0, 0.4f, 0}, false, 0.4f},
        {"nothing below: left alone", {80, 3, 0}, false, 3},
        {"a trigger below is no ground", {20, 0.7f, 0}, false, 0.5f},
        {"its own wheel is no ground", {0, 0.7f, 0}, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeCar(c.at);
        if (c.wheel) {
            engine::GameObject* wheel = world->CreateGameObject("Wheel");
            wheel->transform()->SetParent(car->transform(), false);
            // The wheel's centre is at 0.7 - 0.45 = 0.25 and its top at 0.35, so it lies between
            // the car's centre and the real ground.
            wheel->transform()->SetLocalPosition({0, -0.45f, 0});
            wheel->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        }
        Wake();
        EXPECT_NEAR(car->transform()->Position().y, c.y, 1e-4f) << "in its first frame";
        // Lifted again while moving: the next frame (with no physics step in
        // between) stops it and puts it back.
        car->transform()->SetPosition(c.at);
        body->SetVelocity({1, 2, 3});
        Frames(1, 0.005);
        EXPECT_NEAR(car->transform()->Position().y, c.y, 1e-4f);
        EXPECT_NEAR(car->transform()->Position().x, c.at.x, 1e-4f);
        // A row whose height changes was snapped, and its velocity must be wiped; otherwise the
        // velocity must survive exactly.
        if (c.y != c.at.y)
            EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
        else
            EXPECT_EQ(body->Velocity(), glm::vec3(1, 2, 3));
        engine::Object::Destroy(car);
        Frames(1, 0.005);
    }
}

TEST_F(CarControllerTest, WithoutAStickTheCarHearsTheAxesAndSaysSoOnce) {
    // Hub() is not called, so there is no stick to find. The axis alone gives 3 steps of 0.02,
    // which is 0.06.
    CarController* controller = MakeCar();
    controller->maxSpeed = 8;
    Wake();
    input->SetAxis("Vertical", 1);
    Step(3);
    EXPECT_NEAR(body->Velocity().z, 0.06f, 1e-4f);
    input->SetAxis("Horizontal", 1);
    Step();
    EXPECT_NEAR(body->AngularVelocity().y, 100, 1e-3f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no movement stick"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CarControllerTest, SetVelocityZeroStopsTravelButKeepsTheSpin) {
    Hub();
    CarController* controller = MakeCar();
    controller->Listener_SetVelocityZero();  // before start: nothing to stop, nothing goes wrong
    Wake();
    stick->inputDirection = {1, 0};
    body->SetVelocity({0, 0, 5});
    Step();
    controller->Listener_SetVelocityZero();
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(body->AngularVelocity().y, 100, 1e-3f);
    // The frame after this lets the destruction take effect, so the listener and the next two
    // steps run without a body.
    engine::Object::Destroy(body);
    Frames(1, 0.01);
    controller->Listener_SetVelocityZero();
    Step(2);
    // The bare hub of this fixture misses its menus and music; nothing else may complain.
    EXPECT_EQ(log.Count(LogLevel::Error), log.Count(LogLevel::Error, "GameManager: "));
}
