/*
 * Answers questions about time from the current world's TimeState, looked up afresh on each call.
 * Without a current world, the getters that need one return neutral values: zero for times and
 * counts, one for the scale.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
const TimeState* State() {
    World* w = World::Current();
    return w ? &w->TimeData() : nullptr;
}
}  // namespace

float Time::GetTime() {
    auto s = State();
    if (!s) return 0;
    return static_cast<float>(s->inFixedStep ? s->fixedTime : s->time);
}
float Time::DeltaTime() {
    auto s = State();
    if (!s) return 0;
    return s->inFixedStep ? kFixedDeltaTime : static_cast<float>(s->deltaTime);
}
float Time::UnscaledDeltaTime() {
    auto s = State();
    return s ? static_cast<float>(s->unscaledDeltaTime) : 0.0f;
}
float Time::UnscaledTime() {
    auto s = State();
    return s ? static_cast<float>(s->unscaledTime) : 0.0f;
}
float Time::FixedDeltaTime() { return kFixedDeltaTime; }
float Time::FixedTime() {
    auto s = State();
    return s ? static_cast<float>(s->fixedTime) : 0.0f;
}
float Time::TimeScale() {
    auto s = State();
    return s ? static_cast<float>(s->timeScale) : 1.0f;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, so -2 pauses scaled time instead of reversing it.
    if (World* w = World::Current()) w->TimeData().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::RealtimeSinceStartup() {
    World* w = World::Current();
    return w ? static_cast<float>(w->GetClock().Now()) : 0.0f;
}
std::uint64_t Time::FrameCount() {
    auto s = State();
    return s ? s->frameCount : 0;
}
float Time::TimeSinceLevelLoad() {
    auto s = State();
    // Subtracts in double and narrows afterwards, so a short interval keeps its precision even
    // when both times are large.
    return s ? static_cast<float>(s->time - s->levelLoadTime) : 0.0f;
}

}  // namespace engine
