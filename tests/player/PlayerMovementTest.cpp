/*
 * Drives PlayerMovement frame by frame in a small world and checks where the hero ends up, how it
 * turns and what it reports. Each test builds a sleeping hero with MakeHero(), changes its fields,
 * calls Wake() and then feeds input by writing the stick's direction or an input axis. Step()
 * advances time in physics-sized frames, and Where() read before and after gives the distance
 * walked. The fixture's hero, body and animator pointers refer to the hero made last, so a test
 * that needs a second one destroys the first and lets a frame pass.
 */
#include "support/GameFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/play/GameManager.h"
#include "game/player/GameHUDManager.h"
#include "game/player/GamePlayCameraHolder.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerMovement.h"

#include <memory>
#include <string>

using engine::LogLevel;
using engine::RigidbodyConstraints;

// A hub with a gameplay camera and a stick, and a hero floating without
// gravity (so only walking moves it). Objects are made inactive and woken
// once their fields are in, as a scene load would.
class PlayerMovementTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        input = world->EnsureSystem<engine::InputSystem>();
        camera = world->CreateGameObject("GameplayCamera")->AddComponent<engine::Camera>();
        stick = world->CreateGameObject("Stick")->AddComponent<Joystick>();
        engine::GameObject* controls = Dormant("Controls");
        controls->AddComponent<GameHUDManager>()->joystick = stick;
        controls->SetActive(true);
        engine::GameObject* hubObject = Dormant("GameManager");
        auto* hub = hubObject->AddComponent<GameManager>();
        hub->cam = camera;
        hub->controllerHud = controls->GetComponent<GameHUDManager>();
        hubObject->SetActive(true);
    }

    engine::GameObject* Dormant(const char* name) {
        engine::GameObject* g = world->CreateGameObject(name);
        g->SetActive(false);
        return g;
    }

    // The hero, not yet awake: the test adjusts it and then calls Wake().
    PlayerMovement* MakeHero(bool withBody = true) {
        // Overwrites the hero and animator pointers on each call. With withBody false, body is not
        // touched: it stays null, or keeps pointing at an earlier hero's body, so it must not be
        // used for this hero.
        hero = Dormant("Hero");
        if (withBody) {
            body = hero->AddComponent<engine::Rigidbody>();
            body->useGravity = false;
            hero->AddComponent<engine::CapsuleCollider>();
        }
        // IsWalking is the one parameter declared, because it is what the tests read back from the
        // animator. The single looping Idle state has no transitions, so the flag changes nothing
        // but itself.
        auto asset = std::make_shared<engine::AnimatorControllerAsset>();
        std::string error;
        asset->controller = engine::AnimatorController::Parse(
            R"({"parameters": [{"name": "IsWalking", "type": "Bool"}],
                "states": [{"name": "Idle", "length": 1, "loop": true}]})",
            error);
        animator = hero->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = asset;
        return hero->AddComponent<PlayerMovement>();
    }
    void Wake() {
        hero->SetActive(true);
        Frames(1);  // starts the walking; too short for a physics step
    }
    // One physics step of 0.02 s.
    void Step(int n = 1) { Frames(n, 0.02); }
    glm::vec3 Where() const { return hero->transform()->Position(); }

    engine::InputSystem* input = nullptr;
    engine::Camera* camera = nullptr;
    Joystick* stick = nullptr;
    engine::GameObject* hero = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(PlayerMovementTest, StickAndAxesAddUpRelativeToTheCameraAndSetIsWalking) {
    // perStep is the world movement expected from one 0.02 s step. A full deflection of 1 gives
    // 0.002, which is 0.1 units a second; stick and axis together give 2 and so 0.004, showing
    // that the sum is not cut back to 1. A deflection of 0.08 gives 0.08 x 0.002 = 0.00016.
    // walking is listed separately because that small input moves the hero without setting the
    // flag.
    struct Case {
        const char* what;
        glm::vec3 cameraEuler;
        glm::vec2 stick;
        float verticalAxis;
        bool enableVertical;
        glm::vec3 perStep;
        bool walking;
    } cases[] = {
        {"stick and axis reach 2", {0, 0, 0}, {0, 1}, 1, true, {0, 0, 0.004f}, true},
        {"a small deflection moves but does not walk", {0, 0, 0}, {0, 0.08f}, 0, true, {0, 0, 0.00016f}, false},
        {"a camera looking down leaves only sideways", {90, 0, 0}, {1, 1}, 0, true, {0.002f, 0, 0}, true},
        {"vertical off ignores stick and axis", {0, 0, 0}, {0, 1}, 1, false, {0, 0, 0}, false},
        {"the camera's heading steers", {0, 90, 0}, {0, 1}, 0, true, {0.002f, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A camera pitched by 90 degrees has no horizontal part left in its forward direction, so
        // stick {1, 1} yields only the sideways 0.002. Turned by 90 degrees about y instead, its
        // forward is world +x and a forward push moves the hero along x.
        camera->transform()->SetRotation(engine::Quat::Euler(c.cameraEuler));
        PlayerMovement* walk = MakeHero();
        walk->enableVertical = c.enableVertical;
        Wake();
        stick->inputDirection = c.stick;
        input->SetAxis("Vertical", c.verticalAxis);
        // Taken after the new input is in place. The stick still holds the previous case's
        // direction while Wake() runs, and reading the position here keeps any movement from that
        // frame out of the result.
        const glm::vec3 before = Where();
        Step(2);
        const glm::vec3 moved = Where() - before;
        // Two steps double the expected distance. Even the smallest movement, 2 x 0.00016 =
        // 0.00032, is far above the tolerance of 0.00001, so a hero that stood still would fail
        // that case.
        EXPECT_NEAR(moved.x, 2 * c.perStep.x, 1e-5f);
        EXPECT_NEAR(moved.y, 2 * c.perStep.y, 1e-5f);
        EXPECT_NEAR(moved.z, 2 * c.perStep.z, 1e-5f);
        EXPECT_EQ(animator->GetBool("IsWalking"), c.walking);
        engine::Object::Destroy(hero);
        input->SetAxis("Vertical", 0);
        Frames(1);
    }
}

TEST_F(PlayerMovementTest, TurningStartsFromTheIdentityNotThePlacedRotation) {
    MakeHero();
    // The placed heading equals the one the stick will ask for. Had turning begun from the placed
    // rotation, the hero would stay at 90 degrees; beginning from the identity it shows 0.4 x 90 =
    // 36. The tolerance also separates an even turn along the arc from a normalised linear blend,
    // which would give about 35.5.
    hero->transform()->SetRotation(engine::Quat::Euler({0, 90, 0}));
    Wake();
    stick->inputDirection = {1, 0};  // along world x: a heading of 90 degrees
    Step();
    // turnSpeed 20 x 0.02 s: 40 % of the way from the identity.
    EXPECT_NEAR(engine::Quat::EulerAngles(hero->transform()->Rotation()).y, 36.0f, 0.05f);
    // The hero is still 54 degrees short of the last heading here, so a turn that carried on
    // without input would show up clearly in the next step.
    stick->inputDirection = {0, 0};
    const glm::quat held = hero->transform()->Rotation();
    Step();
    EXPECT_NEAR(engine::Quat::Angle(held, hero->transform()->Rotation()), 0.0f, 0.01f) << "no input, no turn";
}

TEST_F(PlayerMovementTest, StartReplacesOnlyThePositionFreezes) {
    PlayerMovement* walk = MakeHero();
    // The rotation freeze has to survive, the Y freeze has to go because walk does not ask for it,
    // and X and Z have to be added. Both flags are set before Wake(), whose frame is when the
    // constraints get rewritten.
    body->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    walk->freezeX = true;
    walk->freezeZ = true;
    Wake();
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                                       RigidbodyConstraints::FreezePositionZ);
}

TEST_F(PlayerMovementTest, ALostSteeringReferenceFallsBackToTheGameplayCameraThenTheWorldWithOneWarning) {
    engine::GameObject* holderObject = Dormant("Holder");
    auto* holderCamera = world->CreateGameObject("HolderCamera")->AddComponent<engine::Camera>();
    // The fixture's own camera is unrotated and looks along +z, so movement along -z can only come
    // from the holder's camera.
    holderCamera->transform()->SetRotation(engine::Quat::Euler({0, 180, 0}));  // looks along -z
    holderObject->AddComponent<GamePlayCameraHolder>()->gamePlayCamera = holderCamera;
    holderObject->SetActive(true);

    engine::GameObject* reference = world->CreateGameObject("Reference");
    reference->transform()->SetRotation(engine::Quat::Euler({0, 90, 0}));  // looks along +x
    PlayerMovement* walk = MakeHero();
    walk->overrideForward = reference->transform();
    Wake();
    stick->inputDirection = {0, 1};

    // The stages build on each other and must stay in this order: each one after the first
    // destroys the object that steered the one before. Neighbouring stages expect different
    // directions, so a source that was kept too long is noticed.
    struct Stage {
        const char* what;
        engine::GameObject* destroyFirst;
        glm::vec3 direction;
    } stages[] = {
        {"the reference steers", nullptr, {1, 0, 0}},
        {"then the gameplay camera", reference, {0, 0, -1}},
        {"then the world axes", holderCamera->gameObject(), {0, 0, 1}},
    };
    for (const auto& s : stages) {
        SCOPED_TRACE(s.what);
        if (s.destroyFirst) {
            engine::Object::Destroy(s.destroyFirst);
            Frames(1);
        }
        // Read after the frame that follows the destruction, so only the single step below is
        // measured.
        const glm::vec3 before = Where();
        Step();
        const glm::vec3 moved = Where() - before;
        EXPECT_NEAR(glm::distance(moved, s.direction * 0.002f), 0.0f, 1e-5f);
    }
    // Counted over all stages together: steering falls back twice, yet one warning is expected.
    EXPECT_EQ(log.Count(LogLevel::Warning, "steering reference"), 1);
}

TEST_F(PlayerMovementTest, AHeroWithoutABodySaysSoOnceAndAFrozenOneStandsStill) {
    MakeHero(false);
    Wake();
    stick->inputDirection = {0, 1};
    // Three steps, so that an error repeated on each step would be counted three times.
    Step(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "no Rigidbody"), 1);
    EXPECT_EQ(Where(), glm::vec3(0.0f));
    engine::Object::Destroy(hero);
    Frames(1);

    // The stick is still pushed forward from the first half. The zero movement and the unset
    // IsWalking below therefore come from the kinematic body and not from missing input.
    MakeHero();
    body->isKinematic = true;
    Wake();
    Step(3);
    EXPECT_EQ(Where(), glm::vec3(0.0f)) << "a kinematic hero is held by whoever froze it";
    EXPECT_FALSE(animator->GetBool("IsWalking"));
    body->SetIsKinematic(false);
    // One step's worth, 0.002, is expected: the three steps spent frozen are not made up for
    // afterwards.
    Step();
    EXPECT_NEAR(Where().z, 0.002f, 1e-5f) << "and walks again once released";
}
