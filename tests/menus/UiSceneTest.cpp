/*
 * Drives the real "UI" scene in a test world and checks what a player would see: the Home menu,
 * the coin count, a tapped panel and the toasts. The fixture loads the scene anew for each test.
 * Checks come only after some frames have run, since the objects answer over simulated time: the
 * coins panel and the toasts both go away without a further call.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/menus/HeaderController.h"
#include "game/menus/MenuManager.h"
#include "game/flow/ToastsManager.h"

// The shipped home scene "UI": its registry opens Home, and the header,
// the toasts and a scripted tap work on its real layout.
class UiSceneTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world->Assets().Open(LANTERN_CONTENT_DIR);
        world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
        // Assets and the build list are opened first, because the load is given no more than a
        // scene name.
        world->Scenes().LoadNow("UI", engine::LoadSceneMode::Single);
    }
};

TEST_F(UiSceneTest, HomeOpensAndAScriptedTapOnTheCoinsButtonReachesItsHandler) {
    GameConstants::SetCoins(40);
    Frames(2);
    auto manager = MenuSystem::MenuManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->CurrentMenu());
    EXPECT_EQ(manager->CurrentMenu()->MenuType(), MenuSystem::MenuType::Home);
    EXPECT_TRUE(manager->IsMenuOpen(MenuSystem::MenuType::Home));
    EXPECT_EQ(manager->canvas->GetRenderMode(), engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(manager->Header()->coinsText->GetText(), "40");

    engine::GameObject* info = manager->CurrentMenu()->transform()->Find("CoinsInfo")->gameObject();
    EXPECT_FALSE(info->ActiveSelf());
    engine::ScriptedInputSource::Play(*world, std::string(LANTERN_CONTENT_DIR) + "/input/HeaderTaps.json");
    // 4.1 s in steps of 0.05 s is 82 steps, so the panel is checked about two steps after the tap
    // at 4 s.
    world->RunFor(4.1, 0.05);
    EXPECT_TRUE(info->ActiveSelf()) << "the tap at 4 s shows the coins panel";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "reaches")) << "nothing covers the button";
    world->RunFor(3.2, 0.05);
    EXPECT_FALSE(info->ActiveSelf()) << "the panel hides itself";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(UiSceneTest, ToastsShowOnThePoolAndHideThemselves) {
    Frames(1);
    auto toasts = ToastsManager::Instance();
    ASSERT_TRUE(toasts);
    toasts->ShowToast("Name Must be 3 character long, ReEnter Name");
    toasts->ShowToast("Second");
    // The second toast comes while the first still shows, so the pool needs two entries. An
    // ASSERT, because the next line indexes entry 1.
    ASSERT_EQ(toasts->toastsPool.size(), 2u);
    EXPECT_TRUE(toasts->toastsPool[1]->gameObject()->ActiveSelf());
    world->RunFor(3.0, 0.05);
    for (const auto& t : toasts->toastsPool) EXPECT_FALSE(t->gameObject()->ActiveSelf());
}
