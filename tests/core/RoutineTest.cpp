// Resumable routines: the first step inside the starting call, every kind of
// wait, stopping, and what ends a routine with its owner.
#include "CoreTestKit.h"

#include "engine/core/Time.h"
#include "engine/core/AsyncOperation.h"

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

namespace coretest {
namespace {

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;

// Notes "<name> step i" once a frame, `steps` times, then "<name> done".
Routine Steps(std::string name, int steps) {
    // Step 0 is noted before the first wait. With `steps` 2, the starting call notes step 0, frame
    // 1 notes step 1 and frame 2 notes "done", so the routine ends `steps` frames after its start.
    for (int i = 0; i < steps; ++i) {
        Note(name + " step " + std::to_string(i));
        co_await engine::WaitForFrame{};
    }
    Note(name + " done");
}

// Notes a tick every frame until stopped.
Routine Ticks(std::string name) {
    // The loop has no way out, so the routine ends only from outside. Left alone for n frames it
    // has noted n + 1 ticks, the extra one coming from the starting call.
    for (;;) {
        Note(name + " tick");
        co_await engine::WaitForFrame{};
    }
}

// Waits once and writes down the frame it came back in.
template <class Wait>
Routine AwaitOnce(Wait wait, std::uint64_t* resumedAt) {
    // The wait is a by-value parameter and so lives in the routine itself, but `resumedAt` must
    // point to something that outlives the routine. It stays untouched until the wait ends, which
    // lets callers read a starting 0 as "not resumed yet".
    co_await wait;
    *resumedAt = Time::FrameCount();
}

class RoutineTest : public CoreTest {
protected:
    LifeRecorder* Owner(const std::string& name = "R") { return Make(name)->AddComponent<LifeRecorder>(); }
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartingCallThenOneStepAFrame) {
    LifeRecorder* owner = Owner();
    RoutineHandle h = owner->StartCoroutine(Steps("a", 2));
    // The component's own Awake and OnEnable come first because it is added before the routine
    // starts. "a step 0" is there although no frame has run.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"R.Awake", "R.OnEnable", "a step 0"}));
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(world->RunningRoutineCount(), 1u);
    Frames(1);
    EXPECT_EQ(Lines("a ").back(), "a step 1");
    Frames(1);
    EXPECT_EQ(Lines("a ").back(), "a done");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, AFrameWaitBegunInUpdateEndsInTheNextFrame) {
    auto* r = Make("R")->AddComponent<Recorder>();
    r->actions["Update"] = [r] {
        r->StartCoroutine(Steps("a", 1));
        // Clearing the actions keeps the next Update from starting a second routine, which would
        // add lines of its own.
        r->actions.clear();
    };
    Frames(1);
    // Step 0 ran inside Update. "a done" must be absent here, or the wait would have ended in the
    // frame that began it.
    EXPECT_EQ(Lines("a "), (std::vector<std::string>{"a step 0"}));
    Frames(1);
    EXPECT_EQ(Lines("a "), (std::vector<std::string>{"a step 0", "a done"}));
}

TEST_F(RoutineTest, ATimedWaitOfNothingBegunInUpdateEndsInTheNextFrameLikeAFrameWait) {
    struct Case {
        const char* name;
        // A maker rather than a ready routine, so that the routine is both created and started
        // inside Update and writes to the current case's variable.
        std::function<Routine(std::uint64_t*)> routine;
    } cases[] = {
        {"a frame", [](std::uint64_t* at) { return AwaitOnce(engine::WaitForFrame{}, at); }},
        {"0 scaled seconds", [](std::uint64_t* at) { return AwaitOnce(engine::WaitForSeconds{0.0f}, at); }},
        {"scaled seconds below 0", [](std::uint64_t* at) { return AwaitOnce(engine::WaitForSeconds{-1.0f}, at); }},
        {"a sliver of scaled seconds", [](std::uint64_t* at) { return AwaitOnce(engine::WaitForSeconds{1e-9f}, at); }},
        {"0 real seconds", [](std::uint64_t* at) { return AwaitOnce(engine::WaitForSecondsRealtime{0.0f}, at); }},
        {"no number of seconds",
         [](std::uint64_t* at) { return AwaitOnce(engine::WaitForSeconds{std::numeric_limits<float>::quiet_NaN()}, at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = Make("R")->AddComponent<Recorder>();
        std::uint64_t startedIn = 0, resumedIn = 0;
        // The references to `startedIn`, `resumedIn` and `c` hold because the frames that use them
        // run within the same pass of the loop.
        r->actions["Update"] = [&, r] {
            startedIn = Time::FrameCount();
            r->StartCoroutine(c.routine(&resumedIn));
            r->actions.clear();
        };
        // One frame to start, one to resume and one spare, so that a wait that takes a frame too
        // long shows up as a wrong number instead of 0.
        Frames(3);
        ASSERT_NE(startedIn, 0u);
        EXPECT_EQ(resumedIn, startedIn + 1);
        // Destruction happens at the end of a frame, so the frame after it removes this case's
        // object before the next case begins.
        engine::Object::Destroy(r->gameObject());
        Frames(1);
    }
}

TEST_F(RoutineTest, EachKindOfWaitEndsOnTheFrameItsConditionIsMet) {
    // Frames of 0.1 s, the routine started before frame 1.
    auto op = std::make_shared<engine::AsyncOperation>();
    struct Case {
        const char* name;
        std::function<RoutineHandle(LifeRecorder&, std::uint64_t*)> start;
        // Counted from the start of the case, not from the start of the world.
        std::uint64_t frame;
    };
    const Case cases[] = {
        {"a frame",
         [](LifeRecorder& o, std::uint64_t* at) { return o.StartCoroutine(AwaitOnce(engine::WaitForFrame{}, at)); }, 1},
        {"scaled seconds",
         [](LifeRecorder& o, std::uint64_t* at) {
             return o.StartCoroutine(AwaitOnce(engine::WaitForSeconds{0.5f}, at));
         },
         5},
        {"real seconds",
         [](LifeRecorder& o, std::uint64_t* at) {
             // 0.3f is slightly more than 0.3, yet the third frame of 0.1 s must end the wait;
             // rounding may not push it into frame 4.
             return o.StartCoroutine(AwaitOnce(engine::WaitForSecondsRealtime{0.3f}, at));
         },
         3},
        {"until",
         [](LifeRecorder& o, std::uint64_t* at) {
             // The count goes on across cases, so the condition measures from its own start. The
             // difference is first 4 in frame 4.
             auto from = Time::FrameCount();
             return o.StartCoroutine(
                 AwaitOnce(engine::WaitUntil{[from] { return Time::FrameCount() - from >= 4; }}, at));
         },
         4},
        {"while",
         [](LifeRecorder& o, std::uint64_t* at) {
             // The opposite sense of the case above: the condition holds for differences 0 to 5
             // and first fails at 6.
             auto from = Time::FrameCount();
             return o.StartCoroutine(
                 AwaitOnce(engine::WaitWhile{[from] { return Time::FrameCount() - from < 6; }}, at));
         },
         6},
        // The operation completes between frames 2 and 3.
        {"an operation", [&op](LifeRecorder& o, std::uint64_t* at) { return o.StartCoroutine(AwaitOnce(op, at)); }, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::uint64_t start = Time::FrameCount();
        std::uint64_t resumedAt = 0;
        RoutineHandle h = k.start(*Owner(), &resumedAt);
        // Eight frames go past the longest expected wait, 6, so a late resumption still gets
        // recorded.
        for (int frame = 1; frame <= 8; ++frame) {
            world->Step(0.1);
            // Completed once frame 2 is over, so frame 3 is the first that can notice it.
            if (frame == 2) op->Complete();
        }
        EXPECT_EQ(resumedAt - start, k.frame);
        EXPECT_FALSE(h.IsRunning());
        // The last case captures `op` by reference and so sees this new one. Without the renewal
        // it would await an operation already completed in the first pass and end too early.
        op = std::make_shared<engine::AsyncOperation>();
    }
}

TEST_F(RoutineTest, ARoutineCanAwaitAnotherUntilItEnds) {
    LifeRecorder* owner = Owner();
    std::uint64_t resumedAt = 0;
    RoutineHandle inner = owner->StartCoroutine(Steps("inner", 2));  // ends in frame 2
    owner->StartCoroutine(AwaitOnce(inner, &resumedAt));
    Frames(1);
    EXPECT_EQ(resumedAt, 0u);
    Frames(1);
    EXPECT_FALSE(inner.IsRunning());
    Frames(1);
    // Either order is accepted: the waiting routine may resume in the frame in which the inner one
    // ends, or in the one after.
    EXPECT_GE(resumedAt, 2u);
    EXPECT_LE(resumedAt, 3u);
}

TEST_F(RoutineTest, StopByHandleStopsThatOneAndStopAllStopsTheRest) {
    LifeRecorder* owner = Owner();
    RoutineHandle a = owner->StartCoroutine(Ticks("a"));
    RoutineHandle b = owner->StartCoroutine(Ticks("b"));
    LifeRecorder* other = Owner("O");
    RoutineHandle c = other->StartCoroutine(Ticks("c"));
    owner->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    Frames(2);
    EXPECT_EQ(Lines("a tick").size(), 1u);
    // One tick from the starting call and one from each of the two frames.
    EXPECT_EQ(Lines("b tick").size(), 3u);
    owner->StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(Lines("b tick").size(), 3u);
    EXPECT_EQ(Lines("c tick").size(), 5u);  // another owner's routine goes on
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(c.IsRunning());
}

// The scheduler walks a flat list by index while steps run: a step that stops
// a routine further on, or starts enough routines to move the list, must
// neither resume the stopped one nor lose or double a place.
TEST_F(RoutineTest, AStepMayStopALaterRoutineAndStartManyMore) {
    LifeRecorder* owner = Owner();
    // The routine that does the stopping has to start first to stand ahead of its victim in the
    // list, before the victim's handle exists. The shared handle is filled in afterwards, in time
    // for frame 1, when it is first read.
    auto later = std::make_shared<RoutineHandle>();
    // The lambda captures nothing on purpose. Parameters are copied into the coroutine, while
    // captures would stay in the temporary lambda, which is gone by the time the routine resumes.
    owner->StartCoroutine([](LifeRecorder* o, std::shared_ptr<RoutineHandle> victim) -> Routine {
        co_await engine::WaitForFrame{};
        o->StopCoroutine(*victim);
        for (int i = 0; i < 40; ++i) o->StartCoroutine(Steps("n" + std::to_string(i), 1));
    }(owner, later));
    *later = owner->StartCoroutine(Ticks("v"));
    Frames(1);
    EXPECT_EQ(Lines("v tick").size(), 1u);  // its first step only, inside the starting call
    EXPECT_FALSE(later->IsRunning());
    EXPECT_EQ(Lines("n0 "), (std::vector<std::string>{"n0 step 0"}));
    // Even the last one started has only its first step. Joining the list while it is being walked
    // must not earn a second step in the same frame.
    EXPECT_EQ(Lines("n39 "), (std::vector<std::string>{"n39 step 0"}));
    // Just the 40 new ones: the starter has run to its end and its victim is stopped.
    EXPECT_EQ(world->RunningRoutineCount(), 40u);
    Frames(1);
    EXPECT_EQ(Lines("n0 "), (std::vector<std::string>{"n0 step 0", "n0 done"}));
    EXPECT_EQ(Lines("n39 "), (std::vector<std::string>{"n39 step 0", "n39 done"}));
    EXPECT_EQ(world->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineCanStopItselfMidStep) {
    LifeRecorder* owner = Owner();
    auto self = std::make_shared<RoutineHandle>();
    *self = owner->StartCoroutine([](LifeRecorder* o, std::shared_ptr<RoutineHandle> me) -> Routine {
        co_await engine::WaitForFrame{};
        // The routine is still executing here, so its state must survive the stop until it next
        // suspends.
        o->StopCoroutine(*me);
        Note("after stop");  // the rest of this step still runs
        // The stop shows its effect at this wait, from which the routine is never resumed.
        co_await engine::WaitForFrame{};
        Note("never");
    }(owner, self));
    Frames(3);
    EXPECT_EQ(Lines("after stop").size(), 1u);
    EXPECT_TRUE(Lines("never").empty());
    EXPECT_FALSE(self->IsRunning());
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnersObjectEndsItsRoutinesButDisablingDoesNot) {
    struct Case {
        const char* action;
        // 3 means the routine goes on, 0 that it ended at once, and 1 that it lasted until the end
        // of the first frame.
        std::size_t ticksAfter;  // over the three frames after the action
    };
    // Destruction waits for the end of the frame, so one more tick happens.
    const Case cases[] = {{"disable the component", 3},     {"deactivate the object", 0}, {"deactivate a parent", 0},
                          {"deactivate and reactivate", 0}, {"destroy the object", 1},    {"destroy the component", 1},
                          {"destroy a parent", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.action);
        Journal().clear();
        GameObject* parent = Make("P");
        GameObject* g = Make("G", parent);
        auto* owner = g->AddComponent<LifeRecorder>();
        RoutineHandle h = owner->StartCoroutine(Ticks("t"));
        // Drops the tick noted by the starting call, so that only ticks from the frames below are
        // counted.
        Journal().clear();
        std::string a = k.action;
        if (a == "disable the component") owner->SetEnabled(false);
        if (a == "deactivate the object") g->SetActive(false);
        if (a == "deactivate a parent") parent->SetActive(false);
        if (a == "deactivate and reactivate") {
            g->SetActive(false);
            // Activating the object again must not bring back the routines that deactivating it
            // ended.
            g->SetActive(true);
        }
        if (a == "destroy the object") engine::Object::Destroy(g);
        if (a == "destroy the component") engine::Object::Destroy(owner);
        if (a == "destroy a parent") engine::Object::Destroy(parent);
        // Taken before the frames run, while `parent` still points to an existing object.
        engine::Ref<GameObject> tidy(parent);  // the case may have destroyed it already
        Frames(3);
        EXPECT_EQ(Lines("t tick").size(), k.ticksAfter);
        EXPECT_EQ(h.IsRunning(), k.ticksAfter == 3);
        engine::Object::Destroy(tidy);
        Frames(1);
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsAnErrorAndRunsNothing) {
    GameObject* g = Make("G");
    auto* owner = g->AddComponent<LifeRecorder>();
    g->SetActive(false);
    RoutineHandle h = owner->StartCoroutine(Steps("a", 1));
    EXPECT_FALSE(h);
    // Not even the first step may run, although it normally happens inside the starting call.
    EXPECT_TRUE(Lines("a ").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "inactive"), 1);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedWithItsOwnerAndEnds) {
    LifeRecorder* owner = Owner("Thrower");
    RoutineHandle bad = owner->StartCoroutine([]() -> Routine {
        // The wait moves the throw out of the starting call, so the exception arises while a frame
        // is resuming routines.
        co_await engine::WaitForFrame{};
        throw std::runtime_error("routine broke");
    }());
    RoutineHandle good = Owner("Other")->StartCoroutine(Ticks("good"));
    Frames(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    // One tick at the start and three from the frames: the exception next to it cost this routine
    // no step.
    EXPECT_EQ(Lines("good tick").size(), 4u);
    ASSERT_EQ(log.Count(engine::LogLevel::Error, "routine broke"), 1);
    for (const auto& e : log.Entries())
        if (e.message == "routine broke") {
            // The context names the object first and then, in brackets, the type of the component
            // that started the routine.
            EXPECT_EQ(e.context, "Thrower (LifeRecorder)");
        }
}

}  // namespace
}  // namespace coretest
