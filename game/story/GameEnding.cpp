#include "game/story/GameEnding.h"

#include "engine/core/Log.h"
#include "engine/core/Serial.h"
#include "game/flow/GameManager.h"
#include "game/menus/MenuManager.h"
#include "game/story/ObjectivesManager.h"

#include <algorithm>

void GameEnding::Bind(engine::ClassBuilder<GameEnding>& b) {
    b.Field("caughtAudio", &GameEnding::caughtAudio).Field("m_IsPlayerCaught", &GameEnding::m_IsPlayerCaught);
    b.Handler("CaughtPlayer", &GameEnding::CaughtPlayer).Handler("ResetVars", &GameEnding::ResetVars);
}

GameEnding::ResultsMap GameEnding::MakeResultsMap(int miniGameIndex, int leaderboardIndex,
                                                  const std::string& maxScoreKey) {
    ResultsMap map;
    map.Set("miniGameIndex", std::to_string(miniGameIndex));
    map.Set("leaderboardIndex", std::to_string(leaderboardIndex));
    map.Set("maxScoreKey", maxScoreKey);
    return map;
}

void GameEnding::ResetVars() {
    m_IsPlayerCaught = false;
}

void GameEnding::PlayCaughtAudio() {
    if (caughtAudio) caughtAudio->Play();
}

void GameEnding::HideTouchControls() {
    // Play is over: nothing steers the hero any more, and controls sharing
    // the screens' canvas would take the end screen's taps. The next
    // objective's set-up shows them again.
    engine::Ref<GameManager> hub = GameManager::Instance();
    if (GameHUDManager* controls = hub ? hub->ControllerHud().Get() : nullptr) controls->gameObject()->SetActive(false);
}

void GameEnding::CaughtPlayer() {
    // One end per play: a second catch (two enemies in one frame, a catch
    // after the mini-game ended) changes nothing.
    if (m_IsPlayerCaught) return;
    engine::Ref<MenuSystem::MenuManager> menus = MenuSystem::MenuManager::Instance();
    // The objective was just completed: the complete screen stays and the
    // completion stands, so no death is stored either.
    if (menus && menus->IsMenuOpen(MenuSystem::MenuType::ObjectiveComplete)) {
        PlayCaughtAudio();
        return;
    }
    // Caught in a mini-game: the mini-game is over and its results show. The
    // story's failed screen would continue into a chapter.
    engine::Ref<GameManager> hub = GameManager::Instance();
    engine::Ref<::ObjectivesManager> objectives = hub ? hub->ObjectivesManager() : engine::Ref<::ObjectivesManager>{};
    if (objectives) {
        if (engine::Ref<Objective> current = objectives->CurrentObjectiveGO(); current && current->IsMiniGame()) {
            EndMiniGame(current->miniGameIndex, current->leaderboardIndex, current->maxScoreKey);
            return;
        }
    }
    m_IsPlayerCaught = true;
    PlayCaughtAudio();
    ObjectivesManager::SetWasDied(true);
    HideTouchControls();
    if (!menus) {
        engine::Log::Error("GameEnding: no screen registry for the failed screen", this);
        return;
    }
    menus->CloseMenu(MenuSystem::MenuType::HUD);
    menus->OpenMenu(MenuSystem::MenuType::ObjectiveFailed);
}

void GameEnding::EndMiniGame(int miniGameIndex, int leaderboardIndex, const std::string& maxScoreKey) {
    // A timer running out and a death in the same frame end it once: one
    // results screen, one score upload.
    if (m_IsPlayerCaught) return;
    m_IsPlayerCaught = true;
    PlayCaughtAudio();
    HideTouchControls();
    ResultsMap results = MakeResultsMap(miniGameIndex, leaderboardIndex, maxScoreKey);
    engine::Log::Debug("Mini-game results " + results.ToJson(), this);
    engine::Ref<MenuSystem::MenuManager> menus = MenuSystem::MenuManager::Instance();
    if (!menus) {
        engine::Log::Error("GameEnding: no screen registry for the results screen", this);
        return;
    }
    menus->CloseMenu(MenuSystem::MenuType::HUD);
    // Without a results template the registry would fall back on its first
    // screen, which is not the results.
    const bool hasResults =
        std::any_of(menus->menus.begin(), menus->menus.end(), [](const engine::Ref<MenuSystem::Menu>& m) {
            return m && m->MenuType() == MenuSystem::MenuType::MiniGameCompleted;
        });
    if (!hasResults) {
        engine::Log::Error("GameEnding: the scene has no results screen", this);
        return;
    }
    menus->OpenMenu(MenuSystem::MenuType::MiniGameCompleted, false, std::move(results));
}
