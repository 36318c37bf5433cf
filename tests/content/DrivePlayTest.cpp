#include "support/GameFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/SceneManager.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

// The shipped driving chapter, loaded and played by its input scripts: its
// first objective drives the simple car down its stretch, its second the
// arcade vehicle over the ramp, each to its finish trigger, which completes
// the objective. The arcade run starts with the first objective stored as
// done, as a player who drove the stretch comes back to it.
class DrivePlayTest : public testing_support::GameTest {
protected:
    void Play(const char* script, bool stretchDone = false) {
        if (stretchDone) engine::PlayerPrefs::SetInt("Drive to the Finish", 1);
        world->Assets().Open(LANTERN_CONTENT_DIR);
        world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
        world->Scenes().LoadNow("Drive", engine::LoadSceneMode::Single);
        engine::ScriptedInputSource::Play(*world, std::string(LANTERN_CONTENT_DIR) + "/input/" + script);
    }
    // Runs `seconds` of 60 frames a second, calling `each` after every frame.
    void Run(double seconds, const std::function<void()>& each) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            world->Step(1.0 / 60.0);
            each();
        }
    }
    // An object by its path under a root of the scene, active or not.
    engine::GameObject* Find(std::string_view root, std::string_view path = {}) {
        for (engine::GameObject* g : engine::SceneManager::GetActiveScene()->RootObjects()) {
            if (g->Name() != root) continue;
            if (path.empty()) return g;
            engine::Transform* t = g->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        return nullptr;
    }
    glm::vec3 At(engine::GameObject* g) const { return g->transform()->Position(); }
    engine::VirtualCamera* LiveCamera() {
        auto* brain = Find("GamePlayCameraHolder", "MainCamera")->GetComponent<engine::CameraBrain>();
        return brain ? brain->ActiveVirtualCamera() : nullptr;
    }
    // Nothing went wrong, and the finish completed `objective` and no other.
    void ExpectNothingWentWrong(const std::string& objective) {
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        const std::string completed = "IsCompleted True, gameObject " + objective + "(Clone)";
        int completions = 0;
        for (const auto& e : log.Entries()) {
            if (e.level == engine::LogLevel::Warning && e.message == completed) ++completions;
            else if (e.level != engine::LogLevel::Debug) ADD_FAILURE() << e.message;
        }
        EXPECT_EQ(completions, 1) << objective << " completes once, at the finish";
    }
};

TEST_F(DrivePlayTest, TheCarScriptDrivesDownTheStretchAndStopsAtTheFinish) {
    Play("DriveCar.json");
    engine::GameObject* car = Find("CarStretch", "Car");
    engine::GameObject* finish = Find("DriveToTheFinish(Clone)", "Finish");
    ASSERT_TRUE(car && finish);
    const glm::vec3 start = At(car);
    // The finish lives in the objective's copy, which goes once the objective completes.
    const glm::vec3 finishAt = At(finish);
    bool reachedWhileDriving = false;
    Run(11.0, [&] {
        if (Find("CarStretch", "FinishFlag")->ActiveSelf() && !reachedWhileDriving)
            reachedWhileDriving = glm::distance(At(car), finishAt) < 6.0f;
    });
    EXPECT_TRUE(Find("CarStretch")->ActiveSelf());
    EXPECT_FALSE(Find("ArcadeGround")->ActiveSelf());
    EXPECT_TRUE(Find("CarStretch", "FinishFlag")->ActiveSelf()) << "the finish trigger fired";
    EXPECT_TRUE(reachedWhileDriving);
    EXPECT_GT(At(car).z - start.z, 20.0f) << "it drove the stretch";
    EXPECT_NEAR(At(car).x, start.x, 0.05f) << "straight ahead";
    EXPECT_NEAR(At(car).y, 0.5f, 0.05f) << "on the road";
    EXPECT_LT(glm::length(car->GetComponent<engine::Rigidbody>()->Velocity()), 0.1f) << "stopped at the finish";
    EXPECT_EQ(LiveCamera(), Find("CarStretch", "Car/CarCamera")->GetComponent<engine::VirtualCamera>());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Drive to the Finish", 0), 1);
    ExpectNothingWentWrong("DriveToTheFinish");
}

// Throttle on the stick, an S-bend hard enough to slide (skid marks), the
// ramp, then the brake into the finish; the AI rival drives to its own goal.
TEST_F(DrivePlayTest, TheArcadeScriptJumpsTheRampSlidesThroughABendAndBrakesIntoTheFinish) {
    Play("DriveArcade.json", true);
    engine::GameObject* ball = Find("ArcadeGround", "PlayerBall");
    engine::GameObject* body = Find("ArcadeGround", "PlayerCar");
    engine::GameObject* finish = Find("WinTheRace(Clone)", "Finish");
    ASSERT_TRUE(ball && body && finish);
    const glm::vec3 finishAt = At(finish);  // the objective's copy goes when it completes
    float highest = 0, closestRival = 1e9f, topPitch = 0;
    bool skidHeardInTheAir = false, smoked = false, brakeLit = false;
    int skidPoints = 0;
    auto* skidMark = body->transform()->Find("SkidRR")->gameObject()->GetComponent<engine::TrailRenderer>();
    auto* skid = body->transform()->Find("SkidSound")->gameObject()->GetComponent<engine::AudioSource>();
    auto* engineSound = body->transform()->Find("EngineSound")->gameObject()->GetComponent<engine::AudioSource>();
    auto* smoke = body->transform()->Find("SmokeRL")->gameObject()->GetComponent<engine::ParticleSystem>();
    auto* brake =
        body->transform()->Find("BodyPivot/BodyMesh/BrakeLightL")->gameObject()->GetComponent<engine::Renderer>();
    Run(11.0, [&] {
        highest = std::max(highest, At(ball).y);
        if (At(ball).y > 1.5f && !skid->Mute()) skidHeardInTheAir = true;
        smoked = smoked || smoke->IsPlaying();
        skidPoints = std::max(skidPoints, skidMark->PositionCount());
        brakeLit = brakeLit || (brake->SharedMaterial() && brake->SharedMaterial()->Name() == "BrakeLightLit");
        topPitch = std::max(topPitch, engineSound->Pitch());
        closestRival = std::min(
            closestRival, glm::distance(At(Find("ArcadeGround", "RivalCar")), At(Find("ArcadeGround", "RivalGoal"))));
    });
    EXPECT_TRUE(Find("ArcadeGround", "FinishFlag")->ActiveSelf()) << "the finish trigger fired";
    EXPECT_LT(std::abs(At(ball).z - finishAt.z), 4.0f) << "it stopped in the finish";
    EXPECT_LT(glm::length(ball->GetComponent<engine::Rigidbody>()->Velocity()), 0.5f) << "all but stopped";
    EXPECT_NEAR(At(ball).y, 0.5f, 0.05f) << "back on the ground";
    EXPECT_LT(glm::distance(At(body), At(ball)), 0.05f) << "the body rides on the ball";
    EXPECT_GT(highest, 2.0f) << "it flew off the ramp";
    EXPECT_TRUE(skidHeardInTheAir);
    EXPECT_TRUE(smoked);
    EXPECT_GT(skidPoints, 5) << "it slid sideways through the bend and left a skid mark";
    EXPECT_EQ(skidMark->PositionCount(), 0) << "which faded once it drove straight";
    EXPECT_GT(At(ball).x - At(Find("ArcadeGround")).x, 5.0f) << "the bend took it off its straight line";
    EXPECT_TRUE(brakeLit);
    EXPECT_GT(topPitch, 1.8f) << "the engine pitch rose toward its top";
    EXPECT_TRUE(skid->IsPlaying() && engineSound->IsPlaying());
    EXPECT_LT(closestRival, 3.0f) << "the AI vehicle drove to its goal on its own";
    EXPECT_EQ(LiveCamera(),
              body->transform()->Find("FollowCamera")->gameObject()->GetComponent<engine::VirtualCamera>());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Win the Race", 0), 1);
    ExpectNothingWentWrong("WinTheRace");
}
