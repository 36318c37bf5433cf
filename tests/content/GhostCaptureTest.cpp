#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/player/PlayerHub.h"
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
