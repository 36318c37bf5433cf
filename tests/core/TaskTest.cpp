// Tasks and the await protocol: eager start, continuations inside the frame
// loop in completion order, several completion callbacks, errors through
// co_await, cancellation with the owner, and the unhandled-failure line.
#include "CoreTestKit.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Task.h"

#include <memory>
#include <string>

namespace coretest {
namespace {

using engine::AsyncError;
using engine::Task;
using engine::TaskSource;

constexpr const char* kUnhandled = "Unhandled asynchronous error";

// A component whose member coroutines are its tasks. It notes its Update and
// LateUpdate so a test sees in which phase a continuation ran.
class TaskOwner : public LifeRecorder {
    ENGINE_COMPONENT(TaskOwner, LifeRecorder)

public:
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    // Notes before and after awaiting the source; returns what came, plus one.
    Task<int> AddOne(Task<int> source, std::string name) {
        Note(name + " begins");
        int v = co_await source;
        Note(name + " got " + std::to_string(v));
        co_return v + 1;
    }
    // Catches the failure of what it awaits.
    Task<std::string> Catching(Task<int> source) {
        try {
            co_await source;
            co_return "no error";
        } catch (const AsyncError& e) {
            co_return std::string("caught: ") + e.what();
        }
    }
    Task<> AwaitOperation(std::shared_ptr<engine::AsyncOperation> op) {
        co_await op;
        Note(op->Failed() ? "operation failed: " + op->Error() : "operation done");
    }
};

// A routine that awaits a task and notes what it got.
engine::Routine AwaitInRoutine(Task<int> task) {
    int v = co_await task;
    Note("routine got " + std::to_string(v));
}

// Not a member, but its first parameter makes the component its owner.
Task<int> OwnedBy(engine::Component& /*owner*/, Task<int> source) { co_return co_await source + 10; }

class TaskTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::ClassRegistry::Register<TaskOwner>();
        owner = Make("T")->AddComponent<TaskOwner>();
        Frames(1);  // Start out of the way
        Journal().clear();
    }
    int Unhandled() const { return log.Count(engine::LogLevel::Error, kUnhandled); }
    TaskOwner* owner = nullptr;
};

TEST_F(TaskTest, ATaskStartsInsideTheCallAndGoesOnInTheFrameAfterItsSourceCompletes) {
    TaskSource<int> source;
    Task<int> task = owner->AddOne(source.GetTask(), "a");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a begins"}));  // eager: ran up to its await
    EXPECT_FALSE(task.IsDone());

    source.SetValue(41);  // outside a frame: the body waits for the frame loop
    EXPECT_EQ(Lines("got"), std::vector<std::string>{});
    Frames(1);
    // After the frame's updates and routines, before its late updates.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a begins", "T.Update", "a got 41", "T.LateUpdate"}));
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Value(), 42);

    // A task whose source is already done does not wait at all.
    Journal().clear();
    Task<int> at = owner->AddOne(source.GetTask(), "b");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b begins", "b got 41"}));
    EXPECT_EQ(at.Value(), 42);
}

TEST_F(TaskTest, ContinuationsRunInTheOrderTheirSourcesCompleted) {
    TaskSource<int> first, second, third;
    Task<int> a = owner->AddOne(first.GetTask(), "a");
    Task<int> b = owner->AddOne(second.GetTask(), "b");
    Task<int> chained = owner->AddOne(a, "after a");  // waits for a, which waits for first
    Task<int> c = owner->AddOne(third.GetTask(), "c");
    third.SetValue(3);
    first.SetValue(1);
    second.SetValue(2);
    Frames(1);
    EXPECT_EQ(Lines("got"), (std::vector<std::string>{"c got 3", "a got 1", "b got 2", "after a got 2"}));
    EXPECT_EQ(chained.Value(), 3);
}

TEST_F(TaskTest, EveryCompletionCallbackRunsInOrderAndALateOneRunsAtOnce) {
    TaskSource<int> source;
    Task<int> task = source.GetTask();
    for (const char* name : {"one", "two", "three"}) task.OnCompleted([name] { Note(name); });
    source.SetValue(5);
    source.SetValue(6);  // only the first completion counts
    EXPECT_EQ(Journal(), (std::vector<std::string>{"one", "two", "three"}));
    task.OnCompleted([] { Note("late"); });
    EXPECT_EQ(Journal().back(), "late");
    EXPECT_EQ(task.Value(), 5);

    // Scene loads take several callbacks the same way.
    auto op = std::make_shared<engine::AsyncOperation>();
    op->OnCompleted([] { Note("load 1"); });
    op->OnCompleted([] { Note("load 2"); });
    op->Complete();
    EXPECT_EQ(Lines("load"), (std::vector<std::string>{"load 1", "load 2"}));
    EXPECT_EQ(op->Progress(), 1.0f);
}

TEST_F(TaskTest, AFailureTravelsThroughEveryAwaitAndIsNotUnhandled) {
    struct Case {
        const char* what;
        std::function<void(TaskOwner&, Task<int>)> await;
        std::vector<std::string> notes;
        int routineErrors;
    };
    std::shared_ptr<Task<std::string>> caught;
    std::shared_ptr<Task<int>> outer;
    const Case cases[] = {
        {"a task catches it", [&](TaskOwner& o, Task<int> s) { caught = std::make_shared<Task<std::string>>(o.Catching(s)); },
         {}, 0},
        {"an uncaught one fails the awaiting task too",
         [&](TaskOwner& o, Task<int> s) {
             outer = std::make_shared<Task<int>>(o.AddOne(s, "outer"));
             outer->OnCompleted([] {});  // someone hears of it
         },
         {"outer begins"}, 0},
        {"a routine's await throws it, logged as the routine's error",
         [](TaskOwner& o, Task<int> s) { o.StartCoroutine(AwaitInRoutine(s)); }, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal().clear();
        log.Clear();
        TaskSource<int> source;
        c.await(*owner, source.GetTask());
        source.SetError("server said no");
        Frames(3);
        EXPECT_EQ(Journal().size() - Lines("T.").size(), c.notes.size());
        for (const auto& n : c.notes) EXPECT_EQ(Lines(n).size(), 1u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "server said no"), c.routineErrors);
        EXPECT_EQ(Unhandled(), 0);
    }
    EXPECT_EQ(caught->Value(), "caught: server said no");
    EXPECT_TRUE(outer->Failed());
    EXPECT_EQ(outer->Error(), "server said no");
}

TEST_F(TaskTest, AnUnawaitedFailureIsLoggedOnceAFrameLater) {
    struct Case {
        const char* what;
        std::function<void(TaskSource<int>&)> start;
        int lines;
    };
    const Case cases[] = {
        {"nobody awaits it", [](TaskSource<int>& s) { s.SetError("lost"); }, 1},
        {"a task body throws and nobody awaits it",
         [this](TaskSource<int>& s) {
             owner->AddOne(s.GetTask(), "thrower");  // the handle is dropped at once
             s.SetError("lost");
         },
         1},
        {"awaited within the frame it failed",
         [this](TaskSource<int>& s) {
             s.SetError("lost");
             owner->StartCoroutine(AwaitInRoutine(s.GetTask()));
         },
         0},
        {"a completion callback counts as handling it",
         [](TaskSource<int>& s) {
             s.GetTask().OnCompleted([] {});
             s.SetError("lost");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        TaskSource<int> source;
        c.start(source);
        EXPECT_EQ(Unhandled(), 0);  // not before a frame has passed
        Frames(5);
        EXPECT_EQ(Unhandled(), c.lines);
        if (c.lines) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string(kUnhandled) + ": lost"), 1);
        }
    }
}

TEST_F(TaskTest, ATaskIsCancelledWithItsOwnerButNotWhenItIsOnlyDisabled) {
    struct Case {
        const char* what;
        std::function<void(TaskOwner&)> change;
        bool cancelled;
    };
    const Case cases[] = {
        {"owner destroyed", [](TaskOwner& o) { engine::Object::Destroy(&o); }, true},
        {"owner's object destroyed", [](TaskOwner& o) { engine::Object::Destroy(o.gameObject()); }, true},
        {"owner's object deactivated", [](TaskOwner& o) { o.gameObject()->SetActive(false); }, true},
        {"owner disabled", [](TaskOwner& o) { o.SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal().clear();
        log.Clear();
        auto* o = Make("Owner")->AddComponent<TaskOwner>();
        TaskSource<int> source;
        Task<int> member = o->AddOne(source.GetTask(), "member");
        Task<int> free = OwnedBy(*o, source.GetTask());
        Task<int> watcher = owner->AddOne(member, "watcher");  // another owner awaits the member task
        c.change(*o);
        Frames(1);
        source.SetValue(1);
        Frames(2);
        EXPECT_EQ(member.Cancelled(), c.cancelled);
        EXPECT_EQ(free.Cancelled(), c.cancelled);
        EXPECT_EQ(Lines("member got").size(), c.cancelled ? 0u : 1u);
        EXPECT_EQ(watcher.Failed(), c.cancelled);  // the awaiting task hears of it as a failure
        if (c.cancelled) {
            EXPECT_EQ(watcher.Error(), engine::TaskCore::CancelledText());
        } else {
            EXPECT_EQ(free.Value(), 11);
        }
        EXPECT_EQ(Unhandled(), c.cancelled ? 1 : 0);  // only the watcher's own, unawaited failure
    }
}

TEST_F(TaskTest, ATaskAndARoutineAwaitASceneLoadOperationAlike) {
    auto op = std::make_shared<engine::AsyncOperation>();
    Task<> task = owner->AwaitOperation(op);
    std::uint64_t routineAt = 0;
    owner->StartCoroutine([](std::shared_ptr<engine::AsyncOperation> o, std::uint64_t* at) -> engine::Routine {
        co_await o;
        *at = engine::Time::FrameCount();
    }(op, &routineAt));
    Frames(1);
    op->Complete("no such scene");
    EXPECT_FALSE(task.IsDone());
    Frames(1);
    EXPECT_EQ(Lines("operation"), (std::vector<std::string>{"operation failed: no such scene"}));
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(routineAt, engine::Time::FrameCount());
}

TEST_F(TaskTest, ATornDownWorldDropsTasksStillWaiting) {
    TaskSource<int> source;
    Task<int> task = owner->AddOne(source.GetTask(), "waiting");
    world.reset();
    source.SetValue(1);  // its body is gone: nothing runs
    EXPECT_EQ(Lines("waiting got"), std::vector<std::string>{});
}

}  // namespace
}  // namespace coretest
