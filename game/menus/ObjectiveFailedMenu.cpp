/*
 * Handles the three ways out of a failed objective: replay the chapter, skip the objective for a
 * rewarded ad, or go home. Opening shows the skip button only for a live objective that is not a
 * mini-game. The skip path runs from the button through the ad's callback to SkipLevel, which
 * looks the objective up again, as it may have changed while the ad played. Continue falls back on
 * the road home when there is no current story.
 */
#include "game/menus/ObjectiveFailedMenu.h"

#include "engine/core/Log.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/RewardedAd.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/GameConstants.h"
#include "game/story/StoryHub.h"
#include "game/flow/LoadingScreen.h"
#include "game/menus/MenuManager.h"
#include "game/flow/ToastsManager.h"
#include "game/story/Objective.h"
#include "game/story/ObjectivesManager.h"
#include "game/story/StoryManager.h"

namespace {


void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void ObjectiveFailedMenu::Bind(engine::ClassBuilder<ObjectiveFailedMenu>& b) {
    b.Field("skipBtn", &ObjectiveFailedMenu::skipBtn)
        .Handler("Listener_ContinueBtn", &ObjectiveFailedMenu::Listener_ContinueBtn)
        .Handler("Listener_SkipBtn", &ObjectiveFailedMenu::Listener_SkipBtn)
        .Handler("SkipLevel", &ObjectiveFailedMenu::SkipLevel)
        .Handler("Listener_HomeBtn", &ObjectiveFailedMenu::Listener_HomeBtn);
}

Objective* ObjectiveFailedMenu::CurrentObjective() {
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    ::ObjectivesManager* objectives = hub ? hub->ObjectivesManager().Get() : nullptr;
    Objective* current = objectives ? objectives->CurrentObjectiveGO().Get() : nullptr;
    // An object already marked for destruction can still be reached through its reference, so it
    // is treated here as no objective; otherwise a skip could complete one that is being removed.
    return current && !current->IsPendingDestroy() ? current : nullptr;
}

bool ObjectiveFailedMenu::OpenHomeScene(const engine::Object* context) {
    // The loading screen is checked before use; on false nothing has been started and the caller
    // is still in the same scene.
    engine::Ref<LoadingScreen> loading = LoadingScreen::Instance();
    if (!loading) {
        engine::Log::Error("No LoadingScreen to open the home scene through", context);
        return false;
    }
    loading->OpenScene(GameConstants::UIScene, 1.0f, 1.0f, false, true, [] { GameConstants::SetTimeScale(1.0f); },
                       true);
    return true;
}

void ObjectiveFailedMenu::OnMenuOpen() {
    const Objective* current = CurrentObjective();
    // With no running objective the button is hidden too, as SkipLevel would have nothing to
    // complete.
    SetActive(skipBtn.Get(), current && !current->IsMiniGame());
}

void ObjectiveFailedMenu::Listener_ContinueBtn() {
    AudioPlayer::PlayButtonClick();
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance())
        registry->CloseMenu(MenuType(), false);
    engine::Ref<StoryManager> story = StoryManager::Instance();
    // Both the manager and its current story are needed for a reload; if either is absent, control
    // falls through to the home scene.
    if (story && story->CurrentStory()) {
        story->LoadCurrentStoryForced();
        return;
    }
    // No chapter to play again (or no story here at all): reloading nothing
    // would leave the player on an empty scene, so play goes home.
    if (!story) engine::Log::Error("ObjectiveFailedMenu: no StoryManager in the scene; continue goes home", this);
    OpenHomeScene(this);
}

void ObjectiveFailedMenu::Listener_SkipBtn() {
    AudioPlayer::PlayButtonClick();
    // A reward arriving after this screen is gone belongs to nobody and is
    // dropped (it would complete an objective of another scene).
    RewardedAd::ShowFor(*this, [this] { SkipLevel(); });
}

void ObjectiveFailedMenu::SkipLevel() {
    Objective* current = CurrentObjective();
    if (!current) {
        // Nothing is running to be skipped: a flag set now would pass a later,
        // unrelated completion off as a skip.
        engine::Log::Warning("ObjectiveFailedMenu: no running objective to skip", this);
        SetActive(skipBtn.Get(), false);
        return;
    }
    // The order matters: the flag is raised, the death state cleared and this screen closed before
    // the objective is marked completed, so whatever reacts to the completion finds the skip
    // already recorded and this screen out of the way.
    hasSkipped = true;
    ObjectivesManager::SetWasDied(false);
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance())
        registry->CloseMenu(MenuType(), false);
    SetActive(skipBtn.Get(), false);
    current->SetIsCompleted(true);
}

void ObjectiveFailedMenu::Listener_HomeBtn() {
    AudioPlayer::PlayButtonClick();
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance())
        registry->CloseMenu(MenuType(), false);
    OpenHomeScene(this);
}
