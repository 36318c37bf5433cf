#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The one await protocol: something that completes later, once, with or
// without an error, and tells whoever asked when it does. Routines and tasks
// co_await a std::shared_ptr to any Operation (scene loads, tasks, requests);
// code that is not a coroutine adds completion callbacks instead.
//
// Completion happens on the main thread inside the frame loop: whoever
// completes an operation (the scene-load phase, a subsystem delivering its
// results in its frame phase, a task's body returning) does so from there.
class Operation {
public:
    Operation() = default;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    virtual ~Operation() = default;

    bool IsDone() const { return done_; }
    bool Failed() const { return done_ && !error_.empty(); }
    const std::string& Error() const { return error_; }

    // Runs `fn` when the operation completes (at once when it already has).
    // Callbacks run in the order they were added.
    void OnCompleted(std::function<void()> fn) {
        observed_ = true;
        if (done_) {
            if (fn) fn();
            return;
        }
        callbacks_.push_back(std::move(fn));
    }

    // Someone awaits the result or asked to hear of it, so a failure is theirs
    // to handle rather than an unhandled asynchronous error.
    bool Observed() const { return observed_; }
    void MarkObserved() { observed_ = true; }

protected:
    // Completes once; an empty error is success. Later calls are ignored.
    // Returns false when it was already complete.
    bool Finish(std::string error) {
        if (done_) return false;
        error_ = std::move(error);
        done_ = true;
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        // One callback that throws must not keep the others from hearing.
        for (auto& fn : callbacks) {
            if (!fn) continue;
            try {
                fn();
            } catch (const std::exception& e) {
                Log::Error(std::string("A completion callback threw: ") + e.what());
            } catch (...) {
                Log::Error("A completion callback threw.");
            }
        }
        return true;
    }

private:
    bool done_ = false;
    bool observed_ = false;
    std::string error_;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace engine
