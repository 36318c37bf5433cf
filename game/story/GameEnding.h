#pragma once

#include "engine/core/Component.h"

#include <string>

// The play scene's end-of-play handler. Only what its callers use is here so
// far (the hub holds it, the objectives reset and end play through it); the
// end-of-play work fills this class in.
class GameEnding : public engine::Component {
    ENGINE_COMPONENT(GameEnding, engine::Component)

public:
    // The hero can be caught once again (each objective set-up).
    void ResetVars() {}
    // The hero was caught: the death is stored and the failed screen opens.
    void CaughtPlayer() {}
    // A mini-game ended: its results are shown.
    void EndMiniGame(int /*miniGameIndex*/, int /*leaderboardIndex*/, const std::string& /*maxScoreKey*/) {}
};
