#include "game/play/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneInstance.h"
#include "game/blocks/AudioPlayer.h"
#include "game/menus/MenuManager.h"
#include "game/menus/ObjectiveFailedMenu.h"

void GameManager::Bind(engine::ClassBuilder<GameManager>&) {}

engine::Ref<GameManager> GameManager::Instance() {
    return engine::SceneInstance<GameManager>::Get();
}

void GameManager::Awake() {
    StoryHub::Awake();
    engine::SceneInstance<GameManager>::Register(*this);
    // A skip left unhandled by an earlier scene (its objective went before
    // it completed) must not pass this scene's first completion off as one.
    ObjectiveFailedMenu::hasSkipped = false;

    // The home music goes first: an objective may start its own music as it
    // starts. The music and the objectives are guarded apart: a fault in one
    // must not keep the other from happening.
    if (auto audio = AudioPlayer::Instance()) {
        audio->PlayBGAudio(AudioPlayer::AudioType::None);
    } else {
        engine::Log::Error("GameManager: no AudioPlayer to silence the music", this);
    }
    if (!MenuSystem::MenuManager::Instance()) {
        // The objectives open the HUD through the registry as they start.
        engine::Log::Error(
            "GameManager: no MenuManager in the scene (it must come before the hub); the objectives are not started",
            this);
    } else if (!objectivesManager) {
        engine::Log::Error("GameManager: objectivesManager is not set; the objectives are not started", this);
    } else {
        objectivesManager->StartObjectives();
    }
}

engine::Ref<HUDMenu> GameManager::HudMenu() {
    if (hUDMenu) return hUDMenu;
    if (auto registry = MenuSystem::MenuManager::Instance())
        if (MenuSystem::Menu* current = registry->CurrentMenu().Get()) hUDMenu = current->GetComponent<HUDMenu>();
    return hUDMenu;
}

PlayHub::Hud GameManager::HudState() {
    HUDMenu* hud = HudMenu().Get();
    return {true, hud != nullptr, hud ? hud->PlayerHealthBar().Get() : nullptr};
}
