#pragma once

#include "engine/core/BlockPool.h"
#include "engine/core/Operation.h"
#include "engine/core/Time.h"

#include <concepts>
#include <cstddef>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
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

    // Ended marks a scheduler slot whose routine is over (never a promise's).
    enum class WaitKind : std::uint8_t { Frame, None, ScaledTime, RealTime, Until, While, Operation, OtherRoutine, Ended };

    // What the rarer waits hold, out of line so the promise stays small: the
    // scheduler touches every routine's frame each frame, and a frame that
    // fits a cache line or two keeps ten thousand routines cheap.
    struct RareWaits {
        std::function<bool()> condition;
        std::shared_ptr<Operation> operation;
        std::shared_ptr<RoutineState> other;
    };

    union WaitPoint {
        std::uint64_t frame = 0;  // the frame it began in (Frame; kept by the scheduler)
        double until;             // the time it ends (ScaledTime, RealTime)
    };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        // Here, beside what a resume touches anyway, rather than in the
        // handles' block: the scheduler reads them on every step.
        bool running = false;  // inside a step right now
        bool stopped = false;  // stopped during its own step; ends when the step returns
        WaitPoint at;  // when the wait ends
        const TimeState* time = nullptr;  // the clocks of the world that runs it, set when it starts
        std::exception_ptr error;
        std::unique_ptr<RareWaits> rare;

        RareWaits& Rare() {
            if (!rare) rare = std::make_unique<RareWaits>();
            return *rare;
        }

        // Frames come from the block pool, packed one after the other: the
        // scheduler resumes them in the order they started, so ten thousand
        // frames are one run of memory instead of holes between other objects.
        // (Rounding them up to whole cache lines measured twice as slow.)
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            error = std::current_exception();
            wait = WaitKind::None;
        }

        // The commonest wait stores one byte: every step runs inside the
        // world's current frame, so the scheduler stamps the frame itself.
        std::suspend_always await_transform(WaitForFrame) noexcept {
            wait = WaitKind::Frame;
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w) {
            WaitTimed(WaitKind::ScaledTime, time->time, w.seconds);
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            WaitTimed(WaitKind::RealTime, time->unscaledTime, w.seconds);
            return {};
        }
        // A timed wait that is over as it begins (no time, less, a sliver
        // inside the clocks' tolerance, or no number at all) waits a frame:
        // begun in an update it would otherwise end in that same frame's
        // routine phase, where a frame wait goes on to the next.
        void WaitTimed(WaitKind kind, double now, float seconds) {
            if (!(seconds > TimeState::kEpsilon)) {
                wait = WaitKind::Frame;
                return;
            }
            wait = kind;
            at.until = now + seconds;
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = WaitKind::Until;
            Rare().condition = std::move(w.condition);
            return {};
        }
        std::suspend_always await_transform(WaitWhile w) {
            wait = WaitKind::While;
            Rare().condition = std::move(w.condition);
            return {};
        }
        // Any operation (a scene load, a task): the routine goes on in the
        // first routine phase after it completes and reads its outcome from it.
        template <class Op>
            requires std::derived_from<Op, Operation>
        std::suspend_always await_transform(std::shared_ptr<Op> op) {
            if (op) op->MarkObserved();
            WaitFor(std::move(op));
            return {};
        }
        std::suspend_always await_transform(const RoutineHandle& h) {
            wait = WaitKind::OtherRoutine;
            Rare().other = h.State();
            return {};
        }
        // Things that know how a routine awaits them (engine::Task).
        template <class A>
            requires requires(const A& a, promise_type& p) { a.AwaitInRoutine(p); }
        auto await_transform(const A& a) {
            return a.AwaitInRoutine(*this);
        }

        void WaitFor(std::shared_ptr<Operation> op) {
            wait = WaitKind::Operation;
            Rare().operation = std::move(op);
        }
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

// A running routine as its handles see it. The world's scheduler keeps the
// coroutine itself in a flat list; this block only says whether it still runs.
struct RoutineState {
    Routine::Handle handle;  // until it ends
    Component* owner = nullptr;
    std::size_t slot = 0;  // place in the scheduler's list
    bool finished = false;
    bool Running() const { return handle && handle.promise().running; }
    ~RoutineState();
};

}  // namespace engine
