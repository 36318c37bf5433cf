/*
 * Reads the capture count when the listener is called, turns it into a bonus and writes the
 * timer's current time back with the bonus added.
 */
#include "game/story/CaptureGhostMiniGameHandler.h"

#include "engine/core/Log.h"

void CaptureGhostMiniGameHandler::Bind(engine::ClassBuilder<CaptureGhostMiniGameHandler>& b) {
    b.Field("killCounter", &CaptureGhostMiniGameHandler::killCounter)
        .Field("gameTimer", &CaptureGhostMiniGameHandler::gameTimer);
    b.Handler("Listener_UpdateDifficulty", &CaptureGhostMiniGameHandler::Listener_UpdateDifficulty);
}

// Upper bounds are inclusive: 5 still gives 10 seconds, 6 gives 8, and 16 or more gives 4.
float CaptureGhostMiniGameHandler::Bonus(int n) {
    if (n <= 5) return 10.0f;
    if (n <= 10) return 8.0f;
    if (n <= 15) return 6.0f;
    return 4.0f;
}

void CaptureGhostMiniGameHandler::Listener_UpdateDifficulty() {
    if (!gameTimer) {
        engine::Log::Error("CaptureGhostMiniGameHandler: no timer to add time to", this);
        return;
    }
    // A missing counter reads as 0 captures, which earns the full 10 seconds.
    const int n = killCounter ? killCounter->Count() : 0;
    gameTimer->SetCrrTime(gameTimer->CrrTime() + Bonus(n));
}
