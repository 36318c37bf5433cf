#include "engine/core/Task.h"

#include "engine/core/World.h"

namespace engine {

namespace task_detail {
void Track(const std::shared_ptr<TaskCore>& task) {
    if (World* w = World::Current()) w->TrackTask(task);
}
}  // namespace task_detail

void TaskCore::SetOwner(Component* owner) {
    if (!owner) return;
    owner_ = owner;
    ownerRaw_ = owner;
}

void TaskCore::Succeed() { Finish({}); }

void TaskCore::Fail(std::string error) {
    if (!Finish(std::move(error))) return;
    if (Observed()) return;
    if (World* w = World::Current()) {
        w->WatchUnobservedFailure(shared_from_this());
    } else {
        reported = true;
        Log::Error("Unhandled asynchronous error: " + Error(), Owner());
    }
}

void TaskCore::Suspended() {
    running = false;
    // Cancelled while the body ran: drop it now that it stands still.
    if (cancelled_ && coroutine) ScheduleResume();
}

void TaskCore::ScheduleResume() {
    if (World* w = World::Current()) w->PostContinuation(shared_from_this());
    else RunContinuation();
}

void TaskCore::RunContinuation() {
    if (!coroutine || running) return;
    auto keep = shared_from_this();  // the frame holds the state; destroying it must not free us
    if (cancelled_) {
        auto h = coroutine;
        coroutine = {};
        h.destroy();
        return;
    }
    running = true;
    coroutine.resume();  // `running` goes back down at the next await or at the end
}

void TaskCore::Cancel() {
    if (IsDone()) return;
    auto keep = shared_from_this();
    cancelled_ = true;
    if (coroutine && !running) {
        auto h = coroutine;
        coroutine = {};
        h.destroy();
    }
    Finish(CancelledText());
}

}  // namespace engine
