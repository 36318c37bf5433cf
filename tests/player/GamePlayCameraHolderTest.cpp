/*
 * Checks which holder the static lookup returns as holders wake, are replaced and are destroyed,
 * and how a holder switches its camera. The fixture's helper builds holders on fresh objects, and
 * the tests drive them through activation and frame steps.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/player/GamePlayCameraHolder.h"

class GamePlayCameraHolderTest : public testing_support::GameTest {
protected:
    GamePlayCameraHolder* MakeHolder(const char* name, bool active = true) {
        engine::GameObject* g = world->CreateGameObject(name);
        g->SetActive(active);
        auto* h = g->AddComponent<GamePlayCameraHolder>();
        // The camera goes on a second object with the same name, so switching the camera's object
        // leaves the holder's own object alone.
        h->gamePlayCamera = world->CreateGameObject(name)->AddComponent<engine::Camera>();
        return h;
    }
};

TEST_F(GamePlayCameraHolderTest, InstanceIsSearchedAgainUntilAHolderExists) {
    EXPECT_FALSE(GamePlayCameraHolder::Instance());
    EXPECT_FALSE(GamePlayCameraHolder::Instance());
    GamePlayCameraHolder* dormant = MakeHolder("Dormant", false);  // not created yet: never woke
    EXPECT_FALSE(GamePlayCameraHolder::Instance());
    // Waking makes the holder findable, although the lookups before this came back empty.
    dormant->gameObject()->SetActive(true);
    EXPECT_EQ(GamePlayCameraHolder::Instance().Get(), dormant);
    GamePlayCameraHolder* later = MakeHolder("Later");
    EXPECT_EQ(GamePlayCameraHolder::Instance().Get(), later) << "a later holder replaces the earlier";
    engine::Object::Destroy(later->gameObject());
    Frames(1);
    EXPECT_EQ(GamePlayCameraHolder::Instance().Get(), dormant) << "found again once the registered one is gone";
}

TEST_F(GamePlayCameraHolderTest, EnableCameraSwitchesOnlyTheCamerasObject) {
    GamePlayCameraHolder* holder = MakeHolder("Holder");
    engine::Camera* cam = holder->GamePlayCamera().Get();
    // A marker value, read back at the end to show that switching off and on keeps the camera's
    // settings.
    cam->fieldOfView = 35;
    holder->EnableCamera(false);
    EXPECT_FALSE(cam->gameObject()->ActiveSelf());
    holder->EnableCamera();
    EXPECT_TRUE(cam->gameObject()->ActiveSelf());
    EXPECT_TRUE(cam->Enabled());
    EXPECT_EQ(cam->fieldOfView, 35);
}
