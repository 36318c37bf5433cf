#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/DebugBuild.h"
#include "game/blocks/DebugBuildObjects.h"

using engine::GameObject;

class DebugBuildObjectsTest : public testing_support::GameTest {};

// A developers' screen shows in a debug build and stays off in a player's
// build, whatever state the scene saved it in.
TEST_F(DebugBuildObjectsTest, ListedObjectsFollowTheDebugBuild) {
    for (bool debug : {true, false}) {
        for (bool savedActive : {true, false}) {
            engine::DebugBuild::Set(debug);
            GameObject* screen = world->CreateGameObject("DebugScreen");
            screen->SetActive(savedActive);
            GameObject* gate = world->CreateGameObject("Gate");
            gate->SetActive(false);
            auto* gateComponent = gate->AddComponent<DebugBuildObjects>();
            gateComponent->objects = {engine::Ref<GameObject>(screen), engine::Ref<GameObject>()};
            gate->SetActive(true);  // a missing entry is skipped
            EXPECT_EQ(screen->ActiveSelf(), debug) << "debug " << debug << ", saved " << savedActive;
        }
    }
}
