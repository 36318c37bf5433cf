/*
 * Listens for the thrower's burst-complete event from Start on, then walks the rows in list order
 * and writes the first match to the thrower.
 */
#include "game/story/BounceCaptureMiniGameHandler.h"

#include "engine/core/Log.h"

void BounceCaptureMiniGameHandler::Bind(engine::ClassBuilder<BounceCaptureMiniGameHandler>& b) {
    b.Field("scorer", &BounceCaptureMiniGameHandler::scorer)
        .Field("thrower", &BounceCaptureMiniGameHandler::thrower)
        .Field("difficultyInfos", &BounceCaptureMiniGameHandler::difficultyInfos);
}

void BounceCaptureMiniGameHandler::Start() {
    if (!thrower) {
        engine::Log::Error("BounceCaptureMiniGameHandler: no thrower to tune", this);
        return;
    }
    // Tied to this component's life: a destroyed handler is dropped.
    thrower->onBurstComplete.Subscribe(this, &BounceCaptureMiniGameHandler::UpdateDifficulty);
}

void BounceCaptureMiniGameHandler::UpdateDifficulty() {
    if (!thrower) return;
    const int score = scorer ? scorer->Count() : 0;
    for (const DifficultyInfo& info : difficultyInfos) {
        // The comparison is strict: with thresholds 20, 10, 0 and a score of 10, the third row is
        // taken. When no row matches, such as score 0 here, the thrower keeps its current
        // settings.
        if (info.maxScoreThreshold < score) {
            thrower->SetMaxThrows(info.maxThrows);
            thrower->bounceDirection = info.bounceDirection;
            return;
        }
    }
}
