/*
 * Drives the world one frame at a time. Tick reads the clock, derives the scaled and unscaled
 * times, and then runs the phases in a fixed order: fixed steps, starts, updates, routines, tasks,
 * invokes, scene loads, late updates and destruction. Components reach a phase through callback
 * lists, where each component keeps its own index, so leaving a list needs no search. Removal
 * leaves a null hole that the phase closes once its walk is over.
 */
#include "engine/core/World.h"

#include "engine/core/WorldInternal.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

using namespace world_detail;

// ---------------------------------------------------------------- callback lists

void World::CallbackList::Add(Component* c, int& slot) {
    // A slot of -1 means not listed. Adding twice is a no-op, which RunStarts relies on when Start
    // has already re-enabled the component.
    if (slot >= 0) return;
    slot = static_cast<int>(items.size());
    items.push_back(c);
}

void World::CallbackList::Remove(int& slot) {
    if (slot < 0) return;
    // A hole rather than an erase: a phase may be walking this list by index, and the other
    // components' stored slots must stay right.
    items[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    dirty = true;
}

// Keeps the order and rewrites the moved slots: [A, null, B] becomes [A, B] and B's slot goes from
// 2 to 1. Must not run while the list is being walked.
void World::CallbackList::Compact(int Component::Slots::*slot) {
    if (!dirty) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!c) continue;
        items[out] = c;
        c->ListSlots().*slot = static_cast<int>(out);
        ++out;
    }
    items.resize(out);
    dirty = false;
}

// ---------------------------------------------------------------- the frame

void World::Step(double dtSeconds) {
    if (!fake_) throw std::logic_error("World::Step needs the fake clock; use Tick with a real clock.");
    fake_->Advance(dtSeconds);
    Tick();
}

void World::RunFor(double seconds, double dtSeconds) {
    if (dtSeconds <= 0) throw std::invalid_argument("frame step must be positive");
    // Rounds to the nearest whole frame: 1.0 s at 0.3 s gives 3.33 + 0.5, cut to 3 frames.
    auto frames = static_cast<long long>(seconds / dtSeconds + 0.5);
    for (long long i = 0; i < frames; ++i) Step(dtSeconds);
}

void World::Tick() {
    inFrame_ = true;
    double now = clock_->Now();
    // A clock that steps back counts as no time passed.
    double realDt = std::max(0.0, now - time_.lastRealNow);
    time_.lastRealNow = now;
    time_.unscaledDeltaTime = realDt;
    time_.unscaledTime += realDt;
    // The cap comes before the scale and spares unscaled time: with a cap of 0.1 and a scale of 2,
    // a 0.5 s stall adds 0.2 to time but 0.5 to unscaledTime.
    double scaledDt = std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = scaledDt;
    time_.time += scaledDt;
    time_.fixedAccumulator += scaledDt;
    ++time_.frameCount;

    if (editMode_) {
        EditFrame();
        return;
    }

    // A system added during a phase joins from the next phase on.
    auto systems = SystemsSnapshot();
    for (System* s : systems) Guard(nullptr, [&] { s->FrameStart(static_cast<float>(time_.deltaTime)); });

    const double fixed = Time::kFixedDeltaTime;
    // The remainder carries over to the next frame; the epsilon keeps rounding error from delaying
    // a step that is due.
    while (time_.fixedAccumulator + kTimeEpsilon >= fixed) {
        time_.fixedAccumulator -= fixed;
        RunFixedStep();
    }

    RunStarts();
    RunList<&Component::Update>(updates_, &Component::Slots::update);
    for (System* s : SystemsSnapshot()) Guard(nullptr, [&] { s->Update(static_cast<float>(time_.deltaTime)); });
    RunRoutines();
    RunTasks();
    RunInvokes();
    scenes_->RunPendingLoads();
    RunList<&Component::LateUpdate>(lateUpdates_, &Component::Slots::lateUpdate);
    for (System* s : SystemsSnapshot()) Guard(nullptr, [&] { s->LateUpdate(static_cast<float>(time_.deltaTime)); });
    EndOfFrame();
    inFrame_ = false;
}

// An edit-mode frame: only what the components that run while editing do
// themselves, no physics, no input, no systems.
void World::EditFrame() {
    // Dropped so that time spent editing is not replayed as a burst of fixed steps later.
    time_.fixedAccumulator = 0.0;
    RunStarts();
    RunList<&Component::Update>(updates_, &Component::Slots::update);
    RunRoutines();
    RunTasks();
    RunInvokes();
    scenes_->RunPendingLoads();
    RunList<&Component::LateUpdate>(lateUpdates_, &Component::Slots::lateUpdate);
    EndOfFrame();
    inFrame_ = false;
}

void World::RunFixedStep() {
    time_.inFixedStep = true;
    time_.fixedTime += Time::kFixedDeltaTime;
    RunList<&Component::FixedUpdate>(fixedUpdates_, &Component::Slots::fixedUpdate);
    for (System* s : SystemsSnapshot()) Guard(nullptr, [&] { s->FixedStep(Time::kFixedDeltaTime); });
    time_.inFixedStep = false;
}

template <void (Component::*Hook)()>
void World::RunList(CallbackList& list, int Component::Slots::*slot) {
    const std::size_t n = list.items.size();  // components added during the phase wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        Guarded(c, [c] { (c->*Hook)(); });
    }
    list.Compact(slot);
}

void World::RunStarts() {
    const std::size_t n = starts_.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = starts_.items[i];
        if (!c) continue;
        // Unlisted and marked started before the call, so a component that disables and re-enables
        // itself inside Start is not queued for a second one.
        starts_.Remove(c->ListSlots().start);
        c->started_ = true;
        Guarded(c, [&] { c->Start(); });
        // False when Start disabled the component; EnterEnabled lists it once it is enabled again.
        if (c->enableCalled_) {
            const HookFlags& h = c->GetClass().Hooks();
            if (h.update) updates_.Add(c, c->ListSlots().update);
            if (h.lateUpdate) lateUpdates_.Add(c, c->ListSlots().lateUpdate);
            if (h.fixedUpdate) fixedUpdates_.Add(c, c->ListSlots().fixedUpdate);
        }
    }
    starts_.Compact(&Component::Slots::start);
}

}  // namespace engine
