#pragma once

#include "support/GameFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/GameNotifications.h"
#include "game/ads/InterstitialAd.h"
#include "game/ads/RewardedAd.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/DontDestoryOnLoad.h"
#include "game/play/GameManager.h"
#include "game/flow/LoadingScreen.h"
#include "game/menus/MenuManager.h"
#include "game/menus/ObjectiveCompleteMenu.h"
#include "game/menus/ObjectiveFailedMenu.h"
#include "game/flow/ToastsManager.h"
#include "game/story/Objective.h"
#include "game/story/ObjectivesManager.h"

#include <fstream>
#include <sstream>
#include <string>

namespace menustest {

inline std::string ShippedFile(const std::string& relative) {
    std::ifstream in(std::string(LANTERN_CONTENT_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A play scene "Story" whose registry holds a plain HUD, the shipped
// objective complete and failed screens and a stand-in customization
// screen, with the objectives "Walk", "Reach" and "Catch" (the last a
// mini-game's) under an inactive holder, the hero, a story whose one
// chapter is this scene, the objectives manager and the hub; an empty "UI" and "Empty". Made in code
// and kept across loads: a loading screen, an audio player whose click is
// "Click", an ads controller whose units write what they show, and a
// notification registry whose next-level entry names nothing (so each
// trigger is an error line that says so).
class ObjectiveScreensTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ObjectiveFailedMenu::hasSkipped = false;
        ObjectiveCompleteMenu::hasWatchedRewarded = false;
        WriteContent({
            {"build.json", R"({"scenes": ["Empty", "Story", "UI"]})"},
            {"assets/ui.json", ShippedFile("assets/ui.json")},
            // the pictures the shipped interface sprites are read from
            {"sprites/panel_rounded.png", ShippedFile("sprites/panel_rounded.png")},
            {"sprites/back.png", ShippedFile("sprites/back.png")},
            {"sprites/coin.png", ShippedFile("sprites/coin.png")},
            {"sprites/disc.png", ShippedFile("sprites/disc.png")},
            {"templates/ObjectiveCompleteMenu.json", ShippedFile("templates/ObjectiveCompleteMenu.json")},
            {"templates/ObjectiveFailedMenu.json", ShippedFile("templates/ObjectiveFailedMenu.json")},
            {"templates/HUDScreen.json", R"({"objects": [{"id": "root", "name": "HUDScreen", "components": [
                {"type": "RectTransform"}, {"type": "HUDMenu", "fields": {"_menuType": "HUD"}}]}]})"},
            {"templates/SkinsScreen.json", R"({"objects": [{"id": "root", "name": "SkinsScreen", "components": [
                {"type": "RectTransform"}, {"type": "Menu", "fields": {"_menuType": "PlayerCustomization"}}]}]})"},
            {"scenes/Empty.json", R"({"objects": []})"},
            {"scenes/UI.json", R"({"objects": [{"id": "home", "name": "HomeMarker"}]})"},
        });
        WriteStory();
        WriteContent(MoreContent());
        OpenContent();
        MakePersistentParts();
    }
    void TearDown() override {
        ObjectiveFailedMenu::hasSkipped = false;
        ObjectiveCompleteMenu::hasWatchedRewarded = false;
        GameTest::TearDown();
    }

    // Files a derived fixture adds (or replaces) before the content is opened.
    virtual std::map<std::string, std::string> MoreContent() { return {}; }

    void WriteStory() {
        auto objective = [](const char* id, const char* title, bool miniGame) {
            return std::string(R"({"id": ")") + id + R"(", "name": ")" + title +
                   R"(", "parent": "holder", "components": [{"type": "Objective", "fields": {"title": ")" + title +
                   R"(", "isMiniGame": )" + (miniGame ? "true" : "false") + "}}]},";
        };
        WriteContent({{"scenes/Story.json",
                       std::string(R"({"objects": [
            {"id": "canvas", "name": "Canvas", "layer": 5, "components": [
                {"type": "RectTransform"}, {"type": "Canvas"}]},
            {"id": "uiCamera", "name": "UICamera", "active": false, "components": [{"type": "Camera"}]},
            {"id": "registry", "name": "Menus", "components": [{"type": "MenuManager", "fields": {
                "menus": [{"asset": "HUDScreen"}, {"asset": "ObjectiveCompleteMenu"}, {"asset": "ObjectiveFailedMenu"},
                          {"asset": "SkinsScreen"}],
                "canvas": {"ref": "canvas", "component": "Canvas"},
                "UICamera": {"ref": "uiCamera", "component": "Camera"}}}]},
            {"id": "hero", "name": "Hero", "tag": "Player", "components": [
                {"type": "Rigidbody", "fields": {"useGravity": false, "isKinematic": true}}, {"type": "BoxCollider"},
                {"type": "PlayerInventory"}]},
            {"id": "story", "name": "Story", "components": [{"type": "StoryManager", "fields": {
                "stories": [{"sceneName": "Story"}]}}]},
            {"id": "holder", "name": "Objectives Holder", "active": false},)") +
                           objective("o0", "Walk", false) + objective("o1", "Reach", false) +
                           objective("o2", "Catch", true) + R"(
            {"id": "objectives", "name": "Objectives", "components": [{"type": "ObjectivesManager", "fields": {
                "objectives": [{"ref": "o0", "component": "Objective"}, {"ref": "o1", "component": "Objective"},
                               {"ref": "o2", "component": "Objective"}]}}]},
            {"id": "hub", "name": "GameManager", "components": [{"type": "GameManager", "fields": {
                "objectivesManager": {"ref": "objectives"}, "player": {"ref": "hero"}}}]}
        ]})"}});
    }

    void MakePersistentParts() {
        engine::GameObject* keep = world->CreateGameObject("Persistent");
        keep->AddComponent<DontDestoryOnLoad>();
        auto child = [&](const char* name) {
            engine::GameObject* g = world->CreateGameObject(name);
            g->transform()->SetParent(keep->transform());
            return g;
        };
        engine::GameObject* panel = child("LoadingPanel");
        panel->SetActive(false);
        auto* loading = keep->AddComponent<LoadingScreen>();
        loading->panel = panel;

        engine::GameObject* audio = child("Audio");
        auto* sfx = audio->AddComponent<engine::AudioSource>();
        auto* player = audio->AddComponent<AudioPlayer>();
        player->audiosData = {{AudioPlayer::AudioType::BtnClick, std::make_shared<engine::AudioClip>("Click", 0.2f)},
                              {AudioPlayer::AudioType::None, nullptr}};
        player->SFX_audioSource = sfx;
        player->BG_AudioSource = child("Music")->AddComponent<engine::AudioSource>();

        engine::GameObject* ads = child("Ads");
        ads->SetActive(false);
        adsController = ads->AddComponent<AdsInitializer>();
        interstitial = ads->AddComponent<InterstitialAd>();
        interstitial->debug = true;
        rewarded = ads->AddComponent<RewardedAd>();
        rewarded->autoLoadNextAd = false;
        adsController->interstitialAd = interstitial;
        adsController->rewardedAd = rewarded;
        ads->SetActive(true);

        auto* notifications = child("Notifications")->AddComponent<GameNotifications>();
        notifications->notifications = {{GameNotifications::NotificationType::NextLevelReady, {}}};

        // An empty pool names each toast it could not show in an error line.
        child("Toasts")->AddComponent<ToastsManager>();
    }

    void Load(const char* scene) { world->Scenes().LoadNow(scene, engine::LoadSceneMode::Single); }
    // Loads the story (the hub starts the first objective not completed) and
    // lets the HUD join the registry.
    void LoadStory() {
        Load("Story");
        Frames(1);
    }
    MenuSystem::MenuManager& Registry() { return *MenuSystem::MenuManager::Instance(); }
    ObjectivesManager& Manager() { return *GameManager::Instance()->ObjectivesManager(); }
    Objective* Current() { return Manager().CurrentObjectiveGO().Get(); }
    Objective* Template(std::size_t i) { return Manager().objectives.at(i).Get(); }
    bool IsOpen(MenuSystem::MenuType type) { return Registry().IsMenuOpen(type); }

    // Completes the running objective and lets the complete screen join the registry.
    ObjectiveCompleteMenu* CompleteCurrent() {
        Current()->CompleteLevel();
        Frames(1);
        return Complete();
    }
    // What the end-of-play handler does on a catch: the HUD gives way to the failed screen.
    ObjectiveFailedMenu* Catch() {
        ObjectivesManager::SetWasDied(true);
        Registry().CloseMenu(MenuSystem::MenuType::HUD);
        Registry().OpenMenu(MenuSystem::MenuType::ObjectiveFailed);
        Frames(1);
        return Failed();
    }
    ObjectiveCompleteMenu* Complete() {
        return world->FindFirstObjectOfType<ObjectiveCompleteMenu>(true);
    }
    ObjectiveFailedMenu* Failed() { return world->FindFirstObjectOfType<ObjectiveFailedMenu>(true); }
    engine::GameObject* Child(engine::Component* screen, const char* name) {
        engine::Transform* t = screen->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    // Taps a button of a screen the way a player would, through the event system.
    void Tap(engine::Component* screen, const char* button) {
        engine::GameObject* target = Child(screen, button);
        ASSERT_NE(target, nullptr) << button;
        auto point = engine::EventSystem::ScreenPointOf(*target);
        ASSERT_TRUE(point.has_value()) << button;
        auto* events = world->EnsureSystem<engine::EventSystem>();
        events->PointerDown(*point);
        events->PointerUp(*point);
    }

    int Clicks() { return engine::AudioDevice::Of(*world).Count(engine::AudioEventKind::OneShot, "Click"); }
    int Interstitials() { return log.Count(engine::LogLevel::Debug, "Showing Ad: " + interstitial->_adUnitId); }
    int NextLevelNotifications() { return log.Count(engine::LogLevel::Error, "\"NextLevelReady\" notification entry"); }
    // The rewarded show asked for last ends: completed (its reward runs) or
    // skipped (nothing is granted).
    void EndRewardedShow(bool completed) {
        ASSERT_TRUE(rewarded->onAdSuccess) << "the show asked for with its reward is still on";
        rewarded->OnAdShowComplete(rewarded->_adUnitId, completed ? engine::AdsShowCompletionState::COMPLETED
                                                                  : engine::AdsShowCompletionState::SKIPPED);
    }

    AdsInitializer* adsController = nullptr;
    InterstitialAd* interstitial = nullptr;
    RewardedAd* rewarded = nullptr;
};

}  // namespace menustest
