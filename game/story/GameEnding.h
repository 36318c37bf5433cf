#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StringMap.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The play scene's end-of-play handler. A story objective ends when the hero
// is caught (heard as a play event): the death is stored and the objective's
// failure is raised, on which the HUD gives way to the failed screen. A
// mini-game's end is raised with its results, which the results screen shows. Either
// end happens once per objective: the latch is cleared at each objective's
// set-up (or by loading the scene again).
class GameEnding : public engine::Component {
    ENGINE_COMPONENT(GameEnding, engine::Component)

public:
    static void Bind(engine::ClassBuilder<GameEnding>& b);

    // The results screen's parameter: text keys to text values, kept in the
    // order they were added ("miniGameIndex", "leaderboardIndex",
    // "maxScoreKey"); its JSON text is what the log line shows.
    using ResultsMap = engine::StringMap;
    static ResultsMap MakeResultsMap(int miniGameIndex, int leaderboardIndex, const std::string& maxScoreKey);

    // The hero can be caught once again (each objective set-up).
    void ResetVars();
    // The hero was caught: the death is stored and the failed screen opens.
    // In a mini-game the catch ends the mini-game instead.
    void CaughtPlayer();
    // A mini-game ended: its results are shown.
    void EndMiniGame(int miniGameIndex, int leaderboardIndex, const std::string& maxScoreKey);

    bool IsPlayerCaught() const { return m_IsPlayerCaught; }

    engine::Ref<engine::AudioSource> caughtAudio;
    bool m_IsPlayerCaught = false;

protected:
    void Awake() override;

private:
    void PlayCaughtAudio();
    void HideTouchControls();

    // An objective was completed since the last set-up: its complete screen shows.
    bool objectiveCompleted_ = false;
};
