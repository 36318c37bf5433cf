/*
 * Drives the screen between two objectives. Opening decides whether the check-point button shows
 * and clears the static hasWatchedRewarded flag; the rewarded ad's callback sets that flag, and
 * the next button reads it to decide on an interstitial. The objectives manager is looked up
 * through the story hub on each use, so the handlers cope with a scene that has none.
 */
#include "game/menus/ObjectiveCompleteMenu.h"

#include "engine/core/Log.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/GameNotifications.h"
#include "game/ads/InterstitialAd.h"
#include "game/ads/RewardedAd.h"
#include "game/blocks/AudioPlayer.h"
#include "game/story/StoryHub.h"
#include "game/menus/MenuManager.h"
#include "game/flow/ToastsManager.h"
#include "game/story/ObjectivesManager.h"

namespace {


::ObjectivesManager* SceneObjectives() {
    // Null when there is no hub or the hub has no manager; the callers test for it.
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    return hub ? hub->ObjectivesManager().Get() : nullptr;
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void ObjectiveCompleteMenu::Bind(engine::ClassBuilder<ObjectiveCompleteMenu>& b) {
    b.Field("saveCP_Btn", &ObjectiveCompleteMenu::saveCP_Btn)
        .Handler("Listener_NextBtn", &ObjectiveCompleteMenu::Listener_NextBtn)
        .Handler("Listener_RW_CheckPoint", &ObjectiveCompleteMenu::Listener_RW_CheckPoint)
        .Handler("SetUpCheckPoint", &ObjectiveCompleteMenu::SetUpCheckPoint)
        .Handler("Listener_SkinsBtn", &ObjectiveCompleteMenu::Listener_SkinsBtn);
}

void ObjectiveCompleteMenu::OnMenuOpen() {
    ::ObjectivesManager* objectives = SceneObjectives();
    // The button is offered only while an incomplete objective exists, since that objective is
    // what the reward marks.
    SetActive(saveCP_Btn.Get(), objectives && objectives->IncompleteObjective());
    hasWatchedRewarded = false;
    if (engine::Ref<GameNotifications> notifications = GameNotifications::Instance())
        notifications->TriggerNotification(GameNotifications::NotificationType::NextLevelReady);
}

void ObjectiveCompleteMenu::Listener_NextBtn() {
    AudioPlayer::PlayButtonClick();
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance())
        registry->CloseMenu(MenuType(), false);
    // The flag affects the interstitial alone; the objectives start either way.
    if (!hasWatchedRewarded) {
        engine::Ref<AdsInitializer> ads = AdsInitializer::Instance();
        if (::InterstitialAd* ad = ads ? ads->InterstitialAd().Get() : nullptr) ad->ShowAd();
    }
    if (::ObjectivesManager* objectives = SceneObjectives()) objectives->StartObjectives();
}

void ObjectiveCompleteMenu::Listener_RW_CheckPoint() {
    AudioPlayer::PlayButtonClick();
    // A reward arriving after this screen is gone (its scene was left while
    // the ad played) belongs to nobody and is dropped.
    RewardedAd::ShowFor(*this, [this] { SetUpCheckPoint(); });
}

void ObjectiveCompleteMenu::SetUpCheckPoint() {
    if (::ObjectivesManager* objectives = SceneObjectives()) {
        // The objective is looked up when the reward arrives, not when the button was pressed, and
        // may be null by then.
        engine::Ref<Objective> next = objectives->IncompleteObjective();
        engine::Log::Debug(std::string("lastCompletedObjective ") + (next ? next->gameObject()->Name() : "null"), this);
        if (next) next->SetHasEnableCheckPoint(true);
    }
    // Set even if no objective was found, because the ad was watched all the same. Hiding the
    // button then keeps the player from spending a second ad on the same check-point.
    hasWatchedRewarded = true;
    SetActive(saveCP_Btn.Get(), false);
}

void ObjectiveCompleteMenu::Listener_SkinsBtn() {
    AudioPlayer::PlayButtonClick();
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance()) {
        registry->CloseMenu(MenuType(), false);
        registry->OpenMenu(MenuSystem::MenuType::PlayerCustomization, false, {});
    }
}
