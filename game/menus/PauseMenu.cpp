/*
 * Freezes game time when the pause screen opens and turns its three buttons into screen changes.
 * Each handler plays the click sound, then works through the current menu registry, closing Pause
 * before another screen takes over. Resume sets the time scale back to 1, options leaves it at 0,
 * and exit passes the reset to the loading screen as a callback.
 */
#include "game/menus/PauseMenu.h"

#include "engine/core/Log.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/InterstitialAd.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/GameConstants.h"
#include "game/flow/LoadingScreen.h"
#include "game/menus/MenuManager.h"

void PauseMenu::Bind(engine::ClassBuilder<PauseMenu>& b) {
    b.Handler("Listener_ResumeBtn", &PauseMenu::Listener_ResumeBtn)
        .Handler("Listener_OptionBtn", &PauseMenu::Listener_OptionBtn)
        .Handler("Listener_ExitBtn", &PauseMenu::Listener_ExitBtn);
}

void PauseMenu::OnMenuOpen() {
    GameConstants::SetTimeScale(0.0f);
    Menu::OnMenuOpen();
}


void PauseMenu::Listener_ResumeBtn() {
    AudioPlayer::PlayButtonClick();
    engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance();
    if (registry) {
        registry->CloseMenu(MenuSystem::MenuType::Pause);
        registry->OpenMenu(MenuSystem::MenuType::HUD);
    }
    // Outside the registry check, so time runs again even when there is no registry to swap
    // screens.
    GameConstants::SetTimeScale(1.0f);
}

void PauseMenu::Listener_OptionBtn() {
    AudioPlayer::PlayButtonClick();
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance()) {
        registry->CloseMenu(MenuSystem::MenuType::Pause);
        registry->OpenMenu(MenuSystem::MenuType::Options);
    }
}

void PauseMenu::Listener_ExitBtn() {
    AudioPlayer::PlayButtonClick();
    // Looked up before anything is closed, so the early return leaves the screen and the stopped
    // time untouched.
    engine::Ref<LoadingScreen> loading = LoadingScreen::Instance();
    if (!loading) {
        // Nothing can take the player home: stay paused on this screen.
        engine::Log::Error("There is no loading screen to take the player home.", this);
        return;
    }
    if (engine::Ref<MenuSystem::MenuManager> registry = MenuSystem::MenuManager::Instance())
        registry->CloseMenu(MenuSystem::MenuType::Pause);
    // The time scale stays 0 until the loading screen runs this callback; resetting it here would
    // let the abandoned game move on during the load.
    loading->OpenScene(GameConstants::UIScene, 1.0f, 1.0f, false, true, [] { GameConstants::SetTimeScale(1.0f); },
                       true);
    engine::Ref<AdsInitializer> ads = AdsInitializer::Instance();
    if (::InterstitialAd* ad = ads ? ads->InterstitialAd().Get() : nullptr)
        ad->ShowAd();
    else
        engine::Log::Debug("No ads in this scene; the exit shows no interstitial.", this);
}
