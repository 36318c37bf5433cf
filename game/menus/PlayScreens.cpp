/*
 * Turns play events into menu changes on the registry that subscribed. Listen attaches the
 * lambdas, and those that change screens first ask whether their registry is still the current one
 * before calling a handler. Where a handler leaves a screen, it closes that one before opening the
 * next. Completion also depends on static flags shared with the failed and complete screens, which
 * carry a skip from one to the other.
 */
#include "game/menus/PlayScreens.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/flow/PlayEvents.h"
#include "game/menus/HUDMenu.h"
#include "game/menus/MenuManager.h"
#include "game/menus/ObjectiveCompleteMenu.h"
#include "game/menus/ObjectiveFailedMenu.h"
#include "game/story/GameEnding.h"

#include <algorithm>

using MenuSystem::MenuManager;
using MenuSystem::MenuType;

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Compares addresses at the moment an event arrives, not at subscription, so a registry that stops
// being current goes quiet without having to unsubscribe.
bool IsCurrentRegistry(const MenuManager& registry) { return MenuManager::Instance().Get() == &registry; }

void OnObjectiveStarted(MenuManager& registry, Objective& objective) {
    registry.OpenMenu(MenuType::HUD, false, {});
    // The HUD is looked up on whatever screen is current after the call above; if that screen
    // carries no HUDMenu, the objective is simply not shown.
    if (MenuSystem::Menu* current = registry.CurrentMenu().Get())
        if (auto* hud = current->GetComponent<HUDMenu>()) hud->SetUpUI(objective);
}

void OnObjectiveCompleted(MenuManager& registry, const engine::Component& reporter) {
    engine::Log::Debug(std::string("ObjectiveFailedMenu.hasSkipped ") + TrueFalse(ObjectiveFailedMenu::hasSkipped),
                       &reporter);
    // A skip is made from the failed screen, so that screen is closed here instead of the HUD.
    // hasWatchedRewarded is set after OpenMenu, so code running inside that call still sees its
    // earlier value. Clearing hasSkipped sends the next completion down the ordinary branch.
    if (ObjectiveFailedMenu::hasSkipped) {
        registry.CloseMenu(MenuType::ObjectiveFailed, false);
        registry.OpenMenu(MenuType::ObjectiveComplete, false, {});
        ObjectiveCompleteMenu::hasWatchedRewarded = true;
        ObjectiveFailedMenu::hasSkipped = false;
    } else if (!registry.IsMenuOpen(MenuType::ObjectiveFailed)) {
        // Reached only while the failed screen is not open: a completion that arrives after a
        // failure, without a skip, changes nothing.
        registry.CloseMenu(MenuType::HUD, false);
        registry.OpenMenu(MenuType::ObjectiveComplete, false, {});
    }
}

void OnObjectiveFailed(MenuManager& registry) {
    registry.CloseMenu(MenuType::HUD);
    registry.OpenMenu(MenuType::ObjectiveFailed);
}

void OnMiniGameEnded(MenuManager& registry, const PlayEvents::MiniGameEnded& ended) {
    registry.CloseMenu(MenuType::HUD);
    // Without a results template the registry would fall back on its first
    // screen, which is not the results.
    const bool hasResults = std::any_of(registry.menus.begin(), registry.menus.end(),
                                        [](const engine::Ref<MenuSystem::Menu>& m) {
                                            return m && m->MenuType() == MenuType::MiniGameCompleted;
                                        });
    if (!hasResults) {
        engine::Log::Error("GameEnding: the scene has no results screen", ended.reporter);
        return;
    }
    registry.OpenMenu(
        MenuType::MiniGameCompleted, false,
        GameEnding::MakeResultsMap(ended.miniGameIndex, ended.leaderboardIndex, ended.maxScoreKey));
}

}  // namespace

void PlayScreens::Listen(MenuManager& registry) {
    PlayEvents& events = PlayEvents::Current();
    // The lambdas capture this plain pointer, so none of them may run after the registry is
    // destroyed.
    MenuManager* r = &registry;
    events.screens.Subscribe(r, [] {}, r);
    events.objectiveStarted.Subscribe(
        r, [r](Objective& o) { if (IsCurrentRegistry(*r)) OnObjectiveStarted(*r, o); }, r);
    events.objectiveCompleted.Subscribe(
        r, [r](Objective&, const engine::Component& reporter) { if (IsCurrentRegistry(*r)) OnObjectiveCompleted(*r, reporter); }, r);
    events.objectiveFailed.Subscribe(
        r, [r](const engine::Component&) { if (IsCurrentRegistry(*r)) OnObjectiveFailed(*r); }, r);
    events.miniGameEnded.Subscribe(
        r, [r](const PlayEvents::MiniGameEnded& e) { if (IsCurrentRegistry(*r)) OnMiniGameEnded(*r, e); }, r);
}
