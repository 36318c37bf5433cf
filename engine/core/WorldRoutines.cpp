#include "engine/core/World.h"

#include "engine/core/WorldInternal.h"

#include "engine/core/Operation.h"

#include <algorithm>

namespace engine {

using namespace world_detail;

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->owner = &owner;
    h.promise().time = &time_;
    routines_.push_back(state);
    ResumeRoutine(state);  // the first step runs inside the call
    return RoutineHandle(state);
}

void World::ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || !state->handle) return;
    state->running = true;
    state->handle.promise().wait = Routine::WaitKind::None;
    state->handle.resume();
    state->running = false;
    auto& promise = state->handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            LogException(state->owner, e.what());
        } catch (...) {
            LogException(state->owner, "unknown exception in a routine");
        }
        state->finished = true;
    }
    if (state->handle.done()) state->finished = true;
    if (state->finished) {
        state->handle.destroy();
        state->handle = {};
    }
}

void World::StopRoutine(const RoutineHandle& handle) {
    auto& s = handle.State();
    if (!s || s->finished) return;
    s->finished = true;
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void World::StopRoutinesOf(const Component& owner) {
    for (auto& s : routines_)
        if (s->owner == &owner && !s->finished) StopRoutine(RoutineHandle(s));
}

std::size_t World::RunningRoutineCount() const {
    std::size_t n = 0;
    for (const auto& s : routines_)
        if (!s->finished) ++n;
    return n;
}

void World::RunRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || !s->handle) continue;
        auto& p = s->handle.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::WaitKind::None:
            case Routine::WaitKind::Frame: ready = time_.frameCount > p.frame; break;
            case Routine::WaitKind::ScaledTime: ready = time_.time + kTimeEpsilon >= p.until; break;
            case Routine::WaitKind::RealTime: ready = time_.unscaledTime + kTimeEpsilon >= p.until; break;
            case Routine::WaitKind::Until:
                if (!Guarded(s->owner, [&] { ready = !p.condition || p.condition(); })) {
                    StopRoutine(RoutineHandle(s));
                    continue;
                }
                break;
            case Routine::WaitKind::While:
                if (!Guarded(s->owner, [&] { ready = !p.condition || !p.condition(); })) {
                    StopRoutine(RoutineHandle(s));
                    continue;
                }
                break;
            case Routine::WaitKind::Operation: ready = !p.operation || p.operation->IsDone(); break;
            case Routine::WaitKind::OtherRoutine: ready = !p.other || p.other->finished; break;
        }
        if (ready) ResumeRoutine(s);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->finished; }),
                    routines_.end());
}

}  // namespace engine
