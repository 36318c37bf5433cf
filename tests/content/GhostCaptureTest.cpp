#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "game/player/PlayerHub.h"
#include "game/blocks/Counter.h"
#include "game/enemies/RandomNavMeshAgent.h"
#include "game/player/GameHUDManager.h"
#include "game/player/Joystick.h"

// The shipped ghost-capture game, loaded on its own and left to run out.
class GhostCaptureTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world->Assets().Open(LANTERN_CONTENT_DIR);
        world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
        world->Scenes().LoadNow("GhostCapture", engine::LoadSceneMode::Single);
        Frames(2);
    }
};

// The stick shows while the ghosts are hunted and goes when the count-down
// ends, so it cannot push the hero about behind the results screen.
TEST_F(GhostCaptureTest, TheStickShowsDuringPlayAndGoesWhenTheTimeRunsOut) {
    GameHUDManager* controls = PlayerHub::Instance()->ControllerHud().Get();
    ASSERT_TRUE(controls && controls->Joystick().Get());
    const engine::GameObject* stick = controls->Joystick()->gameObject();
    bool shown = false;
    for (int i = 0; i < 60 * 4; ++i) {
        world->Step(1.0 / 60.0);
        shown = shown || stick->ActiveInHierarchy();
    }
    EXPECT_TRUE(shown);
    Frames(60 * 12, 1.0 / 60.0);  // past the 8 s count-down, even with a capture's bonus
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "Instantiated MiniGameComplete"), 1);
    EXPECT_FALSE(stick->ActiveSelf());
}

// The vacuum pulls a ghost only while it stays in the beam: one that gets
// out again is dropped back at its own size and is not counted, and one
// held in the beam is caught.
TEST_F(GhostCaptureTest, AGhostThatLeavesTheBeamIsDroppedAndOneHeldInItIsCaught) {
    Frames(60, 1.0 / 60.0);  // the first ghost is out
    RandomNavMeshAgent* ghost = world->FindFirstObjectOfType<RandomNavMeshAgent>();
    Counter* caught = world->FindFirstObjectOfType<Counter>();
    engine::GameObject* hero = PlayerHub::Instance()->Player().Get();
    ASSERT_TRUE(ghost && caught && hero);
    engine::Transform* t = ghost->transform();
    const glm::vec3 size = t->LocalScale();
    const glm::vec3 mouth = hero->transform()->Position() + hero->transform()->Forward() * 3.0f;

    t->SetPosition(mouth);
    Frames(4, 1.0 / 60.0);
    EXPECT_LT(t->LocalScale().x, size.x) << "it shrinks while pulled";
    t->SetPosition(mouth + glm::vec3(12.0f, 0.0f, 0.0f));
    Frames(4, 1.0 / 60.0);
    EXPECT_EQ(t->LocalScale(), size) << "out of the beam it has its size back";
    EXPECT_EQ(caught->Count(), 0);

    t->SetPosition(mouth);
    Frames(60, 1.0 / 60.0);
    EXPECT_EQ(caught->Count(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
