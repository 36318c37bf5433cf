// What the home and objective screens cost.
//   The name filter: under 2 µs for a 10-character text, under 50 µs for a
//   1,000-character one (a mix of ASCII letters, spaces, marks and letters
//   of other scripts, the limit at the text's length so all of it is read).
//   Opening the objective-complete screen (registered and closed, as after
//   the first completion of a scene): under 50 µs, with the notification
//   registry holding the next-level entry that the opening sends.

#include "SceneBuilding.h"
#include <benchmark/benchmark.h>

#include "engine/EngineClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/services/LocalNotifications.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameClasses.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/GameNotification.h"
#include "game/ads/GameNotifications.h"
#include "game/ads/MobileNotifications.h"
#include "game/play/GameManager.h"
#include "game/menus/CharacterLimit.h"
#include "game/menus/MenuManager.h"
#include "game/menus/ObjectiveCompleteMenu.h"
#include "game/story/Objective.h"
#include "game/story/ObjectivesManager.h"

#include <string>

namespace {

using engine::GameObject;

// Typed names as players type them: letters, a space now and then, symbols
// and letters beyond ASCII, `codePoints` characters in all.
std::string TypedText(int codePoints) {
    const char* pieces[] = {"a", "B", " ", "7", "_", "\u00E9", "!", "\u0416", "  ", "\u4E2D"};
    const int counts[] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 1};
    std::string text;
    int n = 0;
    for (int i = 0; n < codePoints; ++i) {
        const int k = i % 10;
        if (n + counts[k] > codePoints) {
            text += "x";
            ++n;
            continue;
        }
        text += pieces[k];
        n += counts[k];
    }
    return text;
}

void BM_NameFilter(benchmark::State& state) {
    const int codePoints = static_cast<int>(state.range(0));
    const std::string text = TypedText(codePoints);
    for (auto _ : state) {
        std::string kept = CharacterLimit::Filter(text, codePoints);
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_NameFilter)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

using bench_support::Child;

// A play scene made in code: the registry with the complete screen's
// template (check-point, next and skins buttons), three objectives of which
// the first is done, the hub, an ads controller, and the notification
// registry with a next-level notification (the shipped settings asset, no
// data folder: the device keeps what is posted in memory).
struct CompleteScene {
    engine::World world;
    MenuSystem::MenuManager* registry = nullptr;

    CompleteScene() {
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        world.Assets().Open(LANTERN_CONTENT_DIR);
        GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        auto* canvasComponent = canvas->AddComponent<engine::Canvas>();
        GameObject* uiCamera = world.CreateGameObject("UICamera");
        uiCamera->SetActive(false);
        auto* camera = uiCamera->AddComponent<engine::Camera>();

        GameObject* templates = world.CreateGameObject("Templates");
        templates->SetActive(false);
        GameObject* screenObject = Child(world, "ObjectiveCompleteMenu", templates);
        screenObject->AddComponent<engine::RectTransform>();
        auto* screen = screenObject->AddComponent<ObjectiveCompleteMenu>();
        screen->_menuType = MenuSystem::MenuType::ObjectiveComplete;
        for (const char* button : {"Next", "CheckPoint", "Skins"})
            Child(world, button, screenObject)->AddComponent<engine::RectTransform>();
        screen->saveCP_Btn = screenObject->transform()->Find("CheckPoint")->gameObject();

        registry = world.CreateGameObject("Menus")->AddComponent<MenuSystem::MenuManager>();
        registry->menus = {engine::Ref<MenuSystem::Menu>(screen)};
        registry->canvas = canvasComponent;
        registry->UICamera = camera;

        GameObject* holder = world.CreateGameObject("Objectives Holder");
        holder->SetActive(false);
        auto* manager = world.CreateGameObject("Objectives")->AddComponent<ObjectivesManager>();
        for (const char* title : {"Bench walk", "Bench reach", "Bench catch"}) {
            auto* objective = Child(world, title, holder)->AddComponent<Objective>();
            objective->title = title;
            manager->objectives.push_back(engine::Ref<Objective>(objective));
        }
        manager->objectives[0]->SetIsCompleted(true);

        GameObject* hubObject = world.CreateGameObject("GameManager");
        hubObject->SetActive(false);  // the objectives are not started: only the screen is measured
        auto* hub = hubObject->AddComponent<GameManager>();
        hub->objectivesManager = manager;

        GameObject* ads = world.CreateGameObject("Ads");
        ads->AddComponent<AdsInitializer>();
        GameObject* notifications = world.CreateGameObject("Notifications");
        auto* next = Child(world, "NextLevel", notifications)
                         ->AddComponent<Extensions::Notifications::GameNotification>();
        next->title = "Next level ready";
        next->text = "Your next objective is waiting";
        notifications->AddComponent<GameNotifications>()->notifications = {
            {GameNotifications::NotificationType::NextLevelReady,
             engine::Ref<Extensions::Notifications::GameNotification>(next)}};
        hubObject->SetActive(true);

        registry->OpenMenu(MenuSystem::MenuType::ObjectiveComplete);
        world.Step(1.0 / 60.0);  // the copy starts and joins the registry
        registry->CloseMenu(MenuSystem::MenuType::ObjectiveComplete);
    }
};

// Each round opens the screen and closes it again; the close and the
// clearing of the posted notification are not counted.
void BM_OpenObjectiveCompleteScreen(benchmark::State& state) {
    CompleteScene scene;
    if (!scene.registry->InSceneMenus.count(MenuSystem::MenuType::ObjectiveComplete)) {
        state.SkipWithError("the screen did not join the registry");
        return;
    }
    std::size_t posted = 0;
    for (auto _ : state) {
        scene.registry->OpenMenu(MenuSystem::MenuType::ObjectiveComplete);
        state.PauseTiming();
        scene.registry->CloseMenu(MenuSystem::MenuType::ObjectiveComplete);
        posted += engine::LocalNotifications::Pending().size();
        // The device keeps at most 256 pending: start each round with none.
        Extensions::Notifications::MobileNotifications::CancelAllScheduled();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(scene.registry->CurrentMenu().Get());
    state.counters["notifications/open"] = double(posted) / double(state.iterations());
}
BENCHMARK(BM_OpenObjectiveCompleteScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
