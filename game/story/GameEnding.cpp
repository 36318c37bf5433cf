#include "game/story/GameEnding.h"

#include "engine/core/Log.h"
#include "engine/core/Serial.h"
#include "game/story/StoryHub.h"
#include "game/flow/PlayEvents.h"
#include "game/story/MiniGameData.h"
#include "game/story/ObjectivesManager.h"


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
    objectiveCompleted_ = false;
}

void GameEnding::Awake() {
    // Whatever catches the hero says so through the play events; the
    // completion is heard so a late catch leaves the completion standing.
    PlayEvents& events = PlayEvents::Current();
    events.playerCaught.Subscribe(this, &GameEnding::CaughtPlayer);
    events.objectiveCompleted.Subscribe(
        this, [this](Objective&, const engine::Component&) { objectiveCompleted_ = true; }, this);
}

void GameEnding::PlayCaughtAudio() {
    if (caughtAudio) caughtAudio->Play();
}

void GameEnding::HideTouchControls() {
    // Play is over: nothing steers the hero any more, and controls sharing
    // the screens' canvas would take the end screen's taps. The next
    // objective's set-up shows them again.
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    if (GameHUDManager* controls = hub ? hub->ControllerHud().Get() : nullptr) controls->gameObject()->SetActive(false);
}

void GameEnding::CaughtPlayer() {
    // One end per play: a second catch (two enemies in one frame, a catch
    // after the mini-game ended) changes nothing.
    if (m_IsPlayerCaught) return;
    // The objective was just completed: the complete screen stays and the
    // completion stands, so no death is stored either.
    if (objectiveCompleted_) {
        PlayCaughtAudio();
        return;
    }
    // Caught in a mini-game: the mini-game is over and its results show. The
    // story's failed screen would continue into a chapter.
    engine::Ref<StoryHub> hub = StoryHub::Instance();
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
    PlayEvents& events = PlayEvents::Current();
    if (!events.HasScreens()) engine::Log::Error("GameEnding: no screen registry for the failed screen", this);
    events.objectiveFailed.Raise(*this);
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
    PlayEvents& events = PlayEvents::Current();
    if (!events.HasScreens()) engine::Log::Error("GameEnding: no screen registry for the results screen", this);
    PlayEvents::MiniGameEnded ended;
    ended.miniGameIndex = miniGameIndex;
    ended.leaderboardIndex = leaderboardIndex;
    ended.maxScoreKey = maxScoreKey;
    ended.reporter = this;
    // The score and the time of the running copy, as they stand at the end.
    engine::Ref<StoryHub> hub = StoryHub::Instance();
    ::ObjectivesManager* objectives = hub ? hub->ObjectivesManager().Get() : nullptr;
    Objective* objective = objectives ? objectives->CurrentObjectiveGO().Get() : nullptr;
    if (MiniGameData* data = objective ? objective->gameObject()->GetComponent<MiniGameData>() : nullptr) {
        ended.score = data->Score();
        ended.seconds = data->TotalTime();
    }
    events.EndMiniGame(ended);
}
