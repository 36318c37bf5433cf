#pragma once

#include "engine/core/Component.h"
#include "engine/core/Operation.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <concepts>
#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// What co_await throws when the awaited task failed or was cancelled.
class AsyncError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Task;
template <class T>
class TaskSource;

// The part of a task the world schedules. A task completes once: with a
// value, with an error, or cancelled when its owning component is destroyed
// or its object deactivated.
class TaskCore : public Operation, public std::enable_shared_from_this<TaskCore> {
public:
    bool Cancelled() const { return cancelled_; }
    Component* Owner() const { return owner_.Get(); }

    // ---- used by the task machinery and the world ----
    void SetOwner(Component* owner);
    void Succeed();
    // Fails the task; a failure nobody awaits is logged as an unhandled
    // asynchronous error one frame later, once.
    void Fail(std::string error);
    // The body stopped at an await (or finished); the world may now resume or
    // drop it safely.
    void Suspended();
    // Resumes the body in the frame's task phase once what it awaits is done.
    void ScheduleResume();
    void Cancel();
    // The world's task phase: go on with the body, or drop a cancelled one.
    void RunContinuation();

    std::coroutine_handle<> coroutine;  // the body, while it runs or waits
    bool running = false;               // the body is executing right now
    bool reported = false;              // its failure was written to the log

    static std::string CancelledText() { return "The task was cancelled: its owner was destroyed or deactivated."; }

private:
    Ref<Component> owner_;
    bool cancelled_ = false;
    friend class World;
    Component* ownerRaw_ = nullptr;  // for matching while the owner goes away
};

template <class T>
class TaskState : public TaskCore {
public:
    std::optional<T> value;
};
template <>
class TaskState<void> : public TaskCore {};

namespace task_detail {

// The world that schedules continuations; tasks are tracked there so that a
// world torn down drops the bodies still waiting.
void Track(const std::shared_ptr<TaskCore>& task);

template <class T>
T TakeResult(TaskState<T>& s) {
    if (s.Failed()) throw AsyncError(s.Error());
    if constexpr (!std::is_void_v<T>) return *s.value;
}

// co_await inside a task body: resumes the body in the task phase after the
// awaited operation completes.
template <class Op>
struct OperationAwaiter {
    std::shared_ptr<Op> op;
    bool await_ready() {
        op->MarkObserved();
        return op->IsDone();
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        std::weak_ptr<TaskCore> self = h.promise().state;
        h.promise().state->Suspended();
        op->OnCompleted([self] {
            if (auto s = self.lock()) s->ScheduleResume();
        });
    }
    decltype(auto) await_resume() {
        if constexpr (std::is_base_of_v<TaskCore, Op>) {
            return TakeResult(*op);
        }
    }
};

template <class T>
class PromiseBase {
public:
    PromiseBase() { Start(nullptr); }
    // A component's member coroutine (or one whose first parameter is a
    // component) belongs to that component.
    template <class First, class... Rest>
    explicit PromiseBase(First& first, Rest&...) {
        if constexpr (std::is_base_of_v<Component, std::remove_cv_t<First>>)
            Start(const_cast<std::remove_cv_t<First>*>(&first));
        else
            Start(nullptr);
    }

    std::suspend_never initial_suspend() noexcept { return {}; }  // eager: the first step runs in the call
    std::suspend_never final_suspend() noexcept { return {}; }    // the frame goes; the state stays with the handles
    void unhandled_exception() {
        state->coroutine = {};
        state->running = false;
        state->Fail(DescribeCurrentException());
    }

    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

protected:
    static std::string DescribeCurrentException();
    void Finished() {
        state->coroutine = {};
        state->running = false;
    }

private:
    void Start(Component* owner) {
        state->SetOwner(owner);
        state->running = true;
    }
};

template <class T>
std::string PromiseBase<T>::DescribeCurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception in a task";
    }
}

}  // namespace task_detail

// An asynchronous result, as a coroutine or completed by a TaskSource:
//
//     engine::Task<int> Door::CountVisitors() {      // owned by the Door
//         int n = co_await server.Fetch();         // resumes in a later frame
//         co_return n + 1;
//     }
//
// Tasks start at once (the body runs up to its first wait inside the call),
// continue on the main thread in the frame's task phase, and are cancelled
// with their owning component. Both routines and tasks co_await them: the
// await gives the value or throws AsyncError with the failure.
template <class T = void>
class Task {
public:
    struct promise_type;

    Task() = default;
    explicit Task(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}

    bool Valid() const { return static_cast<bool>(state_); }
    bool IsDone() const { return state_ && state_->IsDone(); }
    bool Failed() const { return state_ && state_->Failed(); }
    bool Cancelled() const { return state_ && state_->Cancelled(); }
    const std::string& Error() const { return state_->Error(); }
    // The value of a task that succeeded.
    template <class U = T>
        requires(!std::is_void_v<U>)
    const U& Value() const {
        if (!state_ || !state_->value) throw std::logic_error("The task has no value: it is not done or it failed.");
        return *state_->value;
    }
    void OnCompleted(std::function<void()> fn) const { state_->OnCompleted(std::move(fn)); }
    // The task as an operation, for code that takes any operation.
    std::shared_ptr<Operation> AsOperation() const { return state_; }
    const std::shared_ptr<TaskState<T>>& State() const { return state_; }

    // co_await inside another task.
    task_detail::OperationAwaiter<TaskState<T>> operator co_await() const { return {state_}; }

    // co_await inside a routine: the routine waits frame by frame until the
    // task is done, then gets its value or its error.
    auto AwaitInRoutine(Routine::promise_type& routine) const {
        struct Awaiter {
            std::shared_ptr<TaskState<T>> state;
            Routine::promise_type* routine;
            bool await_ready() {
                state->MarkObserved();
                return state->IsDone();
            }
            void await_suspend(std::coroutine_handle<>) { routine->WaitFor(state); }
            decltype(auto) await_resume() { return task_detail::TakeResult(*state); }
        };
        return Awaiter{state_, &routine};
    }

private:
    std::shared_ptr<TaskState<T>> state_;
};

template <class T>
struct Task<T>::promise_type : task_detail::PromiseBase<T> {
    using task_detail::PromiseBase<T>::PromiseBase;
    Task<T> get_return_object() {
        this->state->coroutine = std::coroutine_handle<promise_type>::from_promise(*this);
        task_detail::Track(this->state);
        return Task<T>(this->state);
    }
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
        this->Finished();
        this->state->Succeed();
    }
};

template <>
struct Task<void>::promise_type : task_detail::PromiseBase<void> {
    using task_detail::PromiseBase<void>::PromiseBase;
    Task<void> get_return_object() {
        state->coroutine = std::coroutine_handle<promise_type>::from_promise(*this);
        task_detail::Track(state);
        return Task<void>(state);
    }
    void return_void() {
        Finished();
        state->Succeed();
    }
};

// Completes a task from code that is not a coroutine: a subsystem that
// delivers its results by callback on the main thread hands out GetTask()
// and calls SetValue or SetError when the result is in. Only the first
// completion counts.
template <class T = void>
class TaskSource {
public:
    TaskSource() : state_(std::make_shared<TaskState<T>>()) { state_->running = false; }

    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsDone() const { return state_->IsDone(); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetValue(U value) {
        if (state_->IsDone()) return;
        state_->value.emplace(std::move(value));
        state_->Succeed();
    }
    template <class U = T>
        requires std::is_void_v<U>
    void SetDone() {
        state_->Succeed();
    }
    void SetError(std::string error) { state_->Fail(error.empty() ? std::string("unknown error") : std::move(error)); }

private:
    std::shared_ptr<TaskState<T>> state_;
};

// co_await of any operation (a scene load, say) inside a task body: resumes
// once it is done; the body reads its outcome from the operation.
template <class Op>
    requires std::derived_from<Op, Operation> && (!std::derived_from<Op, TaskCore>)
task_detail::OperationAwaiter<Op> operator co_await(std::shared_ptr<Op> op) {
    return {std::move(op)};
}

}  // namespace engine
