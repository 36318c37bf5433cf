#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
class AsyncOperation;
struct RoutineState;

// What a routine waits for between two steps.
struct WaitForFrame {};                       // the next frame
struct WaitForSeconds {                       // scaled game seconds
    float seconds = 0;
};
struct WaitForSecondsRealtime {               // real seconds
    float seconds = 0;
};
struct WaitUntil {                            // checked once per frame
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// A handle to a running routine: stop it, ask whether it still runs, or
// co_await it from another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& State() const { return state_; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// The return type of a resumable routine (a C++20 coroutine). A routine is
// started with Component::StartCoroutine, which runs its first step at once.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : int { None, Frame, ScaledTime, RealTime, Until, While, Operation, OtherRoutine };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        std::uint64_t frame = 0;     // frame of the wait (Frame)
        double until = 0;            // time the wait ends (ScaledTime, RealTime)
        std::function<bool()> condition;
        std::shared_ptr<AsyncOperation> operation;
        std::shared_ptr<RoutineState> other;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
        std::suspend_always await_transform(const RoutineHandle& h);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

// A running routine, owned by the world's scheduler.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    bool finished = false;
    bool running = false;  // inside a step right now
    ~RoutineState();
};

}  // namespace engine
