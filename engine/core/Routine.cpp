#include "engine/core/Routine.h"

#include "engine/core/World.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

namespace {
TimeState& Now() { return World::Require().TimeData(); }
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitForFrame) {
    wait = WaitKind::Frame;
    frame = Now().frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::ScaledTime;
    until = Now().time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealTime;
    until = Now().unscaledTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = WaitKind::While;
    condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    wait = WaitKind::Operation;
    operation = std::move(op);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(const RoutineHandle& h) {
    wait = WaitKind::OtherRoutine;
    other = h.State();
    return {};
}

RoutineState::~RoutineState() {
    if (handle && !running) handle.destroy();
}

bool RoutineHandle::IsRunning() const { return state_ && !state_->finished; }

}  // namespace engine
