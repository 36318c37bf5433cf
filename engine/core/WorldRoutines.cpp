#include "engine/core/World.h"

#include "engine/core/WorldInternal.h"

#include <algorithm>

namespace engine {

using namespace world_detail;

// ---------------------------------------------------------------- routines
//
// A flat list of slots, resumed by index: no shared-pointer copy per resume,
// no world look-up per await (a routine keeps a pointer to the clocks), and
// the list is compacted only in a frame where a routine ended.

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->owner = &owner;
    state->slot = routines_.size();
    h.promise().time = &time_;
    routines_.push_back({h, {}, Routine::WaitKind::None});
    routineOwners_.push_back({&owner, state});
    owner.hasRoutines_ = true;
    ResumeRoutine(state->slot);  // the first step runs inside the call
    return RoutineHandle(std::move(state));
}

void World::ResumeRoutine(std::size_t slot) {
    Routine::Handle h = routines_[slot].handle;
    auto& promise = h.promise();
    promise.running = true;
    promise.wait = Routine::WaitKind::None;
    h.resume();
    promise.running = false;
    // The common case, checked on one byte: it waits a frame again (a frame
    // wait is stored last before suspending, so it also means the step
    // neither finished nor failed). The list is indexed afresh because the
    // step may have started routines and grown it.
    if (promise.wait == Routine::WaitKind::Frame && !promise.stopped) [[likely]] {
        RoutineSlot& s = routines_[slot];
        s.wait = Routine::WaitKind::Frame;
        s.at.frame = time_.frameCount;
        return;
    }
    FinishRoutineStep(slot);
}

void World::FinishRoutineStep(std::size_t slot) {
    Routine::Handle h = routines_[slot].handle;
    auto& promise = h.promise();
    if (!promise.error && !promise.stopped && !h.done()) {
        RoutineSlot& s = routines_[slot];
        s.wait = promise.wait;
        if (s.wait == Routine::WaitKind::Frame || s.wait == Routine::WaitKind::None) {
            s.wait = Routine::WaitKind::Frame;
            s.at.frame = time_.frameCount;
        } else {
            s.at = promise.at;
        }
        return;
    }
    RoutineState* state = routineOwners_[slot].state.get();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            LogException(state->owner, e.what());
        } catch (...) {
            LogException(state->owner, "unknown exception in a routine");
        }
    }
    EndRoutine(*state);
}

void World::EndRoutine(RoutineState& state) {
    state.finished = true;
    if (state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
    if (state.slot < routines_.size() && routineOwners_[state.slot].state.get() == &state) {
        routines_[state.slot].handle = {};
        routines_[state.slot].wait = Routine::WaitKind::Ended;
        ++routinesEnded_;
    }
}

void World::StopRoutine(const RoutineHandle& handle) {
    auto& s = handle.State();
    if (!s || s->finished) return;
    s->finished = true;
    if (s->Running()) s->handle.promise().stopped = true;  // it ends when its step returns
    else EndRoutine(*s);
}

void World::StopRoutinesOf(const Component& owner) {
    if (!owner.hasRoutines_) return;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].handle || routineOwners_[i].owner != &owner) continue;
        auto state = routineOwners_[i].state;
        if (!state->finished) StopRoutine(RoutineHandle(std::move(state)));
    }
    owner.hasRoutines_ = false;
}

std::size_t World::RunningRoutineCount() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].handle && !routineOwners_[i].state->finished) ++n;
    return n;
}

void World::RunRoutines() {
    const std::size_t n = routines_.size();  // routines started during the phase wait for the next frame
    const TimeState& t = time_;
    const std::uint64_t frame = t.frameCount;
    for (std::size_t i = 0; i < n; ++i) {
        const RoutineSlot& slot = routines_[i];
        // Most routines wait a frame: a tight test with no look at the rest.
        if (slot.wait == Routine::WaitKind::Frame) [[likely]] {
            if (slot.at.frame >= frame) continue;  // began its wait in this frame
            Routine::Handle h = slot.handle;
            auto& p = h.promise();
            p.running = true;
            p.wait = Routine::WaitKind::None;
            h.resume();
            p.running = false;
            // Waiting a frame again: the slot says so already, and its stamp
            // is older than the next frame, so the slot needs no write.
            if (p.wait == Routine::WaitKind::Frame && !p.stopped) [[likely]] continue;
            FinishRoutineStep(i);
            continue;
        }
        if (!slot.handle) continue;
        bool ready = false;
        switch (slot.wait) {
            case Routine::WaitKind::Ended: continue;
            case Routine::WaitKind::None:
            case Routine::WaitKind::Frame: ready = frame > slot.at.frame; break;
            case Routine::WaitKind::ScaledTime: ready = t.time + kTimeEpsilon >= slot.at.until; break;
            case Routine::WaitKind::RealTime: ready = t.unscaledTime + kTimeEpsilon >= slot.at.until; break;
            case Routine::WaitKind::Until:
            case Routine::WaitKind::While: {
                auto& p = slot.handle.promise();
                const bool until = p.wait == Routine::WaitKind::Until;
                if (!Guarded(routineOwners_[i].state->owner,
                             [&] { ready = !p.rare->condition || p.rare->condition() == until; })) {
                    StopRoutine(RoutineHandle(routineOwners_[i].state));
                    continue;
                }
                break;
            }
            case Routine::WaitKind::Operation: {
                auto& p = slot.handle.promise();
                ready = !p.rare->operation || p.rare->operation->IsDone();
                if (ready) p.rare->operation.reset();
                break;
            }
            case Routine::WaitKind::OtherRoutine: {
                auto& p = slot.handle.promise();
                ready = !p.rare->other || p.rare->other->finished;
                break;
            }
        }
        // A condition may have stopped this one (or others) meanwhile.
        if (ready && routines_[i].handle) ResumeRoutine(i);
    }
    if (routinesEnded_) CompactRoutines();
}

void World::CompactRoutines() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].handle) continue;
        if (out != i) {
            routines_[out] = routines_[i];
            routineOwners_[out] = std::move(routineOwners_[i]);
        }
        routineOwners_[out].state->slot = out;
        ++out;
    }
    routines_.resize(out);
    routineOwners_.resize(out);
    routinesEnded_ = 0;
}

}  // namespace engine
