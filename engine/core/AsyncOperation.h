#pragma once

#include "engine/core/Operation.h"

#include <string>
#include <utility>

namespace engine {

// An operation that completes on a later frame (an asynchronous scene load).
// Routines co_await it; its progress rises while it runs.
class AsyncOperation : public Operation {
public:
    float Progress() const { return progress_; }

    void SetProgress(float p) { progress_ = p; }
    void Complete(std::string error = {}) {
        if (IsDone()) return;
        progress_ = 1.0f;
        Finish(std::move(error));
    }

private:
    float progress_ = 0.0f;
};

}  // namespace engine
