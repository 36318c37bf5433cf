// The clocks: real time from the injected clock, scaled time, fixed steps,
// frame count and time since the scene loaded.
#include "CoreTestKit.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"

#include <cmath>
#include <memory>

namespace coretest {
namespace {

using engine::Time;

// A clock the test sets by hand, standing in for whatever the application injects.
class ScriptedClock final : public engine::Clock {
public:
    // Keeps the address and not the value, so the test can move time by assigning its variable.
    // That variable must outlive the world that owns the clock.
    explicit ScriptedClock(double* now) : now_(now) {}
    double Now() override { return *now_; }

private:
    double* now_;
};

class TimeTest : public CoreTest {
protected:
    // Counts the steps from the journal, so clearing the journal restarts the count.
    std::size_t FixedSteps() const { return Lines("FixedUpdate").size(); }
};

TEST_F(TimeTest, FramesReadRealTimeFromTheInjectedClock) {
    double now = 5.0;  // the clock need not start at zero
    engine::WorldOptions options;
    options.clock = std::make_unique<ScriptedClock>(&now);
    engine::World own(std::move(options));
    // The Time functions are static and read the current world, so the checks below depend on this
    // world having taken over from the fixture's.
    ASSERT_EQ(engine::World::Current(), &own);

    now = 5.25;
    own.Tick();
    // The first delta is measured from the clock's reading when the world was built: 5.25 - 5.0 =
    // 0.25.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::GetTime(), 0.25f);
    EXPECT_EQ(Time::FrameCount(), 1u);
    now = 5.3;
    own.Tick();
    EXPECT_NEAR(Time::DeltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(Time::GetTime(), 0.3f, 1e-6f);
    EXPECT_EQ(Time::FrameCount(), 2u);
    now = 5.4;  // read between frames: the clock now, not the frame's time
    // Real time is the raw clock reading, 5.4, not the time elapsed since the world began.
    // Unscaled time still stands at the last tick, 5.3 - 5.0 = 0.3.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 5.4f, 1e-6f);
    EXPECT_NEAR(Time::UnscaledTime(), 0.3f, 1e-6f);
}

TEST_F(TimeTest, TimeScaleScalesGameTimeAndFixedStepsButNotRealTime) {
    struct Case {
        float scale;
        int fixedSteps;  // of 0.02 s, in 0.5 s of real time
    };
    // At scale 0.5 the half second gives 0.25 s of game time, which is 12.5 steps of 0.02 s; a
    // step runs only when it is whole, so 12 are expected.
    const Case cases[] = {{1.0f, 25}, {0.5f, 12}, {2.0f, 50}, {0.0f, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE("time scale " + std::to_string(k.scale));
        world.reset();  // a fresh clock for each case
        world = std::make_unique<engine::World>();
        Time::SetTimeScale(k.scale);
        Frames(30);
        EXPECT_FLOAT_EQ(Time::TimeScale(), k.scale);
        EXPECT_NEAR(Time::DeltaTime(), k.scale / 60.0f, 1e-6f);
        EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
        EXPECT_NEAR(Time::GetTime(), 0.5f * k.scale, 1e-4f);
        EXPECT_NEAR(Time::UnscaledTime(), 0.5f, 1e-4f);
        // Derives the number of steps from the fixed clock; rounding absorbs the float error of
        // the division.
        EXPECT_EQ(static_cast<int>(std::lround(Time::FixedTime() / Time::FixedDeltaTime())), k.fixedSteps);
        EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    }
}

TEST_F(TimeTest, InsideAFixedStepTimeReadsTheFixedClock) {
    auto* r = Make("R")->AddComponent<Recorder>();
    int checked = 0;
    r->actions["FixedUpdate"] = [&] {
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
        EXPECT_FLOAT_EQ(Time::GetTime(), Time::FixedTime());
        ++checked;
    };
    // Ten frames of 1/30 s hold about 16 steps of 0.02 s, so some frames run more than one step
    // and the count passes 10.
    Frames(10, 1.0 / 30.0);
    EXPECT_GT(checked, 10);
    EXPECT_NEAR(Time::DeltaTime(), 1.0f / 30.0f, 1e-6f);  // and outside it, the frame's
}

TEST_F(TimeTest, TimeScaleZeroFreezesScaledWaitsInvokesAndFixedStepsButNotRealTimeWaits) {
    auto* r = Make("R")->AddComponent<Recorder>();
    // Lets one frame pass at normal speed and drops its lines, so the counts below cover the
    // frozen frames alone.
    Frames(1);
    Journal().clear();
    Time::SetTimeScale(0.0f);
    r->StartCoroutine([]() -> engine::Routine {
        co_await engine::WaitForSeconds{0.1f};
        Note("scaled wait over");
    }());
    r->StartCoroutine([]() -> engine::Routine {
        co_await engine::WaitForSecondsRealtime{0.1f};
        Note("real wait over");
    }());
    r->Invoke("Mark", 0.1f);
    // Sixty frames are one real second, ten times the 0.1 s delays, so a scaled wait that still
    // advanced would have ended by now.
    Frames(60);
    EXPECT_EQ(Lines("real wait over").size(), 1u);
    EXPECT_TRUE(Lines("scaled wait over").empty());
    EXPECT_TRUE(Lines("R.Mark").empty());
    EXPECT_EQ(FixedSteps(), 0u);
    EXPECT_EQ(Lines("R.Update").size(), 60u);  // the frames themselves go on

    Time::SetTimeScale(1.0f);
    // Six frames of 1/60 s make exactly the 0.1 s that both scaled delays still have to run, as
    // none of it passed while frozen.
    Frames(6);
    EXPECT_EQ(Lines("scaled wait over").size(), 1u);
    EXPECT_EQ(Lines("R.Mark").size(), 1u);
}

TEST_F(TimeTest, FrameCountAndTimeSinceTheSceneLoaded) {
    UseScenes({{"S", "[]"}});
    Frames(10);
    EXPECT_EQ(Time::FrameCount(), 10u);
    // The load restarts the time since the scene loaded and nothing else: six frames later that
    // reads 0.1 s, while game time and the frame count include the ten frames before it.
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    EXPECT_FLOAT_EQ(Time::TimeSinceLevelLoad(), 0.0f);
    Frames(6);
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.1f, 1e-5f);
    EXPECT_NEAR(Time::GetTime(), 16.0f / 60.0f, 1e-5f);
    EXPECT_EQ(Time::FrameCount(), 16u);
}

}  // namespace
}  // namespace coretest
