#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/menus/MenuManager.h"
#include "game/flow/ToastsManager.h"

#include <string>

// A scene unloads the toasts of the one before it, so each scene the player
// can stand in holds its own pool, on a canvas drawn over the scene's screens.
class ToastPoolsTest : public testing_support::GameTest {};

TEST_F(ToastPoolsTest, EachSceneShowsToastsOverItsScreens) {
    const char* scenes[] = {"UI", "Chapter1", "Chapter2", "Drive", "GhostCapture", "BounceCapture", "LichLair"};
    world->Assets().Open(LANTERN_CONTENT_DIR);
    world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    for (const char* scene : scenes) {
        world->Scenes().LoadNow(scene, engine::LoadSceneMode::Single);
        Frames(2);
        engine::Ref<ToastsManager> toasts = ToastsManager::Instance();
        ASSERT_TRUE(toasts) << scene;
        EXPECT_EQ(toasts->gameObject()->GetScene(), engine::SceneManager::GetSceneByName(scene)) << scene;
        ASSERT_FALSE(toasts->toastsPool.empty()) << scene;
        ASSERT_TRUE(toasts->toastsPool[0]) << scene;

        toasts->ShowToast(std::string("Hello from ") + scene);
        const Toast& shown = *toasts->toastsPool[0];
        EXPECT_TRUE(shown.gameObject()->ActiveInHierarchy()) << scene;
        EXPECT_EQ(shown.textComponent->GetText(), std::string("Hello from ") + scene);

        // Its canvas is drawn after every other canvas of the scene but the
        // loading screen's, the screens' canvas among them.
        engine::Canvas* own = toasts->gameObject()->GetComponentInParent<engine::Canvas>();
        ASSERT_NE(own, nullptr) << scene;
        own = own->RootCanvas();
        engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance();
        ASSERT_TRUE(registry && registry->canvas) << scene;
        EXPECT_NE(registry->canvas->RootCanvas(), own) << scene << ": screens opened later would cover the toasts";
        for (engine::Canvas* other : world->FindObjectsOfType<engine::Canvas>(true)) {
            if (other == own || !other->IsRootCanvas() || other->sortingOrder >= 100) continue;
            EXPECT_GT(own->sortingOrder, other->sortingOrder) << scene << ": " << other->gameObject()->Name();
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
