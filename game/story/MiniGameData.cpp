/*
 * Reads the score and the played time straight from the bound counter and timer on each call, so
 * nothing is cached here.
 */
#include "game/story/MiniGameData.h"

#include "engine/core/Time.h"

void MiniGameData::Bind(engine::ClassBuilder<MiniGameData>& b) {
    b.Field("timer", &MiniGameData::timer).Field("counter", &MiniGameData::counter);
}

int MiniGameData::Score() const {
    return counter ? counter->Count() : 0;
}

float MiniGameData::TotalTime() const {
    if (!timer || timer->startTime < 0.0f) return 0.0f;
    return engine::Time::GetTime() - timer->startTime;
}
