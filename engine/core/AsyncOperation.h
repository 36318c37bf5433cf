#pragma once

#include <functional>
#include <string>

namespace engine {

// An operation that completes on a later frame (an asynchronous scene load).
// Routines co_await it; its progress rises while it runs.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return progress_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    void SetProgress(float p) { progress_ = p; }
    void Complete(std::string error = {}) {
        error_ = std::move(error);
        progress_ = 1.0f;
        done_ = true;
        if (completed_) completed_();
    }
    void OnCompleted(std::function<void()> fn) { completed_ = std::move(fn); }

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::string error_;
    std::function<void()> completed_;
};

}  // namespace engine
