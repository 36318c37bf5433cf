#include "engine/core/World.h"

#include "engine/core/Task.h"
#include "engine/core/WorldInternal.h"

#include <algorithm>

namespace engine {

using namespace world_detail;

// ---------------------------------------------------------------- tasks

void World::TrackTask(std::shared_ptr<TaskCore> task) { tasks_.push_back(std::move(task)); }

void World::PostContinuation(std::shared_ptr<TaskCore> task) { continuations_.push_back(std::move(task)); }

void World::WatchUnobservedFailure(std::shared_ptr<TaskCore> task) { unobservedNew_.push_back(std::move(task)); }

void World::CancelTasksOf(const Component& owner) {
    if (tasks_.empty()) return;
    // Cancelling runs completion callbacks, which may start or cancel tasks.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n && i < tasks_.size(); ++i) {
        std::shared_ptr<TaskCore> t = tasks_[i];
        if (t->ownerRaw_ == &owner && !t->IsDone()) t->Cancel();
    }
}

std::size_t World::RunningTaskCount() const {
    std::size_t n = 0;
    for (const auto& t : tasks_)
        if (!t->IsDone()) ++n;
    return n;
}

void World::RunTasks() {
    // Continuations in the order their operations completed; those that
    // complete meanwhile go on in the same phase.
    for (std::size_t i = 0; i < continuations_.size(); ++i) {
        std::shared_ptr<TaskCore> t = std::move(continuations_[i]);
        t->RunContinuation();
    }
    continuations_.clear();
    // A failure gets one frame for someone to await it before it counts as
    // unhandled.
    for (auto& t : unobservedDue_)
        if (!t->Observed() && !t->reported) {
            t->reported = true;
            Log::Error("Unhandled asynchronous error: " + t->Error(), t->Owner());
        }
    unobservedDue_ = std::move(unobservedNew_);
    unobservedNew_.clear();
    if (!tasks_.empty())
        tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                    [](const auto& t) { return t->IsDone() && !t->coroutine; }),
                     tasks_.end());
}

void World::DropTasks() {
    for (auto* list : {&unobservedDue_, &unobservedNew_})
        for (auto& t : *list)
            if (!t->Observed() && !t->reported) {
                t->reported = true;
                Log::Error("Unhandled asynchronous error: " + t->Error(), t->Owner());
            }
    unobservedDue_.clear();
    unobservedNew_.clear();
    continuations_.clear();
    // Bodies still waiting go without running further.
    auto tasks = std::move(tasks_);
    tasks_.clear();
    for (auto& t : tasks)
        if (t->coroutine && !t->running) {
            auto h = t->coroutine;
            t->coroutine = {};
            h.destroy();
        }
}

}  // namespace engine
