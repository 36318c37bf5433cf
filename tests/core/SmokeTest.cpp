/*
 * Checks the basic path through the engine: a component on a new object gets one Update per frame,
 * and deactivating the object stops the updates while the count stays at 3.
 */
#include "support/WorldFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <unistd.h>

using namespace engine;

namespace {
class Counter : public Component {
    ENGINE_COMPONENT(Counter, Component)
public:
    int updates = 0;
    void Update() override { ++updates; }
};
}  // namespace

class SmokeTest : public testing_support::WorldTest {};

TEST_F(SmokeTest, UpdatesRunOnActiveObjects) {
    GameObject* g = world->CreateGameObject("A");
    auto* c = g->AddComponent<Counter>();
    Frames(3);
    EXPECT_EQ(c->updates, 3);
    g->SetActive(false);
    Frames(2);
    EXPECT_EQ(c->updates, 3);
}
