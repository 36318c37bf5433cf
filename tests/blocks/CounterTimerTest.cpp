/*
 * Runs counters, timers and best-score savers inside a loaded play scene and checks what they
 * count, write, raise, log and store. The fixture builds counters and timers on inactive objects,
 * so a test can fill in their fields before activation lets them run. Their listeners add to
 * shared recorders, which the tests compare afterwards. Where the HUD matters, a test opens it and
 * then steps frames, because a component that is already waiting binds during a frame. The
 * best-score tests need no frames: they offer a score and read the stored preference straight
 * back.
 */
#include "support/PlayFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/blocks/Counter.h"
#include "game/blocks/MaxScoreSaver.h"
#include "game/blocks/Timer.h"
#include "game/flow/PlayEvents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::LogLevel;

class CounterTimerTest : public testing_support::PlayTest {
protected:
    // The object is switched off before a component is added, so enabling waits until the caller
    // has set the fields. The caller must activate it, or the component never starts.
    engine::GameObject* Dormant(const char* name) {
        engine::GameObject* g = world->CreateGameObject(name);
        g->SetActive(false);
        return g;
    }
    engine::Text* Label(const char* name) { return world->CreateGameObject(name)->AddComponent<engine::Text>(); }

    // A counter with its own label (woken by the caller), recording its events.
    Counter* MakeCounter(bool ownLabel = true) {
        engine::GameObject* g = Dormant("Counter");
        auto* c = g->AddComponent<Counter>();
        // Without its own label the counter reports its score to the HUD through the play events.
        if (ownLabel) c->counterText = Label("CountLabel");
        c->onCountChanged.AddListener([this](int n) { changed.push_back(n); });
        c->onCountBecomesZero.AddListener([this] { ++zeros; });
        return c;
    }
    Timer* MakeTimer() {
        auto* t = Dormant("Timer")->AddComponent<Timer>();
        t->onTimerOver.AddListener([this] { ++overs; });
        return t;
    }
    // An animator on the label that goes to "Pulse" when "AddSeconds" is set.
    engine::Animator* Pulse(engine::Text& label) {
        // "Idle" loops until the trigger is set. "Pulse" lasts 0.1 s and goes back by itself after
        // one full play (exit time 1), so a test has to look right after the frame that takes the
        // trigger.
        auto asset = std::make_shared<engine::AnimatorControllerAsset>();
        std::string error;
        asset->controller = engine::AnimatorController::Parse(
            R"({"parameters": [{"name": "AddSeconds", "type": "Trigger"}],
                "states": [{"name": "Idle", "length": 1, "loop": true,
                            "transitions": [{"to": "Pulse", "conditions": [{"parameter": "AddSeconds", "mode": "If"}]}]},
                           {"name": "Pulse", "length": 0.1,
                            "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}]})",
            error);
        auto* animator = label.gameObject()->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = asset;
        return animator;
    }
    static bool Pulsing(engine::Animator& a) { return a.GetCurrentAnimatorStateInfo(0).IsName("Pulse"); }

    // Arguments of onCountChanged in the order raised. Every counter from MakeCounter writes here,
    // so a test with several counters has to clear it between them.
    std::vector<int> changed;
    int zeros = 0;
    int overs = 0;
};

TEST_F(CounterTimerTest, CountSetsClampRaiseAndWriteTheLabel) {
    using Op = std::function<void(Counter&)>;
    const Op add = [](Counter& c) { c.Listener_AddCount(); };
    const Op deduct = [](Counter& c) { c.Listener_DeductCount(); };
    // One row: setup runs before the counter is activated, ops after it. The events are totals
    // over all the ops, the other values are the final state. Adding and then deducting, for
    // example, records {1, 0} and one zero, and leaves the maximum at 1.
    struct Case {
        const char* what;
        std::function<void(Counter&)> setup;
        std::vector<Op> ops;
        int count, maxCount;
        std::vector<int> changed;
        int zeros;
        std::string label;
    } cases[] = {
        {"defaults grow the maximum", [](Counter&) {}, {add}, 1, 1, {1}, 0, "01"},
        {"back to zero", [](Counter&) {}, {add, deduct}, 0, 1, {1, 0}, 1, "00"},
        {"deducting at zero clamps and raises again", [](Counter& c) { c.maxCount = 5; }, {deduct}, 0, 5, {0}, 1, "00"},
        {"reversed at zero shows what remains",
         [](Counter& c) {
             // The label shows the maximum minus the count. Deducting at 0 keeps the count at 0,
             // so 5 - 0 is written as "05".
             c.maxCount = 5;
             c.reverseCount = true;
         },
         {deduct},
         0,
         5,
         {0},
         1,
         "05"},
        {"no growth and no maximum: always zero, never 'zero'",
         [](Counter& c) { c.autoUpdateMaxCount = false; },
         {add, add},
         0,
         0,
         {0, 0},
         0,
         "00"},
        {"no growth: adding at the maximum raises the maximum again",
         [](Counter& c) {
             // The maximum stays at 3 here, so adding to a count of 3 is held at 3. The change
             // event is still raised, which gives {3, 3}.
             c.autoUpdateMaxCount = false;
             c.maxCount = 3;
         },
         {[](Counter& c) { c.SetCount(3); }, add},
         3,
         3,
         {3, 3},
         0,
         "03"},
        {"reverse with 10 and 3 shows 07",
         [](Counter& c) {
             // 10 - 3 = 7, padded to two digits. The count itself and the event keep the plain
             // value 3.
             c.maxCount = 10;
             c.reverseCount = true;
         },
         {[](Counter& c) { c.SetCount(3); }},
         3,
         10,
         {3},
         0,
         "07"},
        {"three digits stay three", [](Counter&) {}, {[](Counter& c) { c.SetCount(120); }}, 120, 120, {120}, 0, "120"},
        {"the same value raises nothing",
         [](Counter& c) { c.counterText->SetText("untouched"); },
         {[](Counter& c) { c.SetCount(0); }},
         0,
         0,
         {},
         0,
         "untouched"},
        {"lowering the maximum leaves the count above it",
         [](Counter&) {},
         {[](Counter& c) { c.SetCount(8); }, [](Counter& c) { c.SetMaxCount(4); }},
         8,
         4,
         {8},
         0,
         "08"},
    };
    Load("Play");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counters of earlier rows share these recorders, so both start again for each row.
        changed.clear();
        zeros = 0;
        Counter* counter = MakeCounter();
        // Setup has to come before activation. The "untouched" row depends on it: its text is
        // there before the counter wakes, so the final check also shows that enabling does not
        // write the count label.
        c.setup(*counter);
        counter->gameObject()->SetActive(true);
        for (const auto& op : c.ops) op(*counter);
        EXPECT_EQ(counter->Count(), c.count);
        EXPECT_EQ(counter->MaxCount(), c.maxCount);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(zeros, c.zeros);
        EXPECT_EQ(counter->counterText->GetText(), c.label);
    }
}

TEST_F(CounterTimerTest, MaximumLabelShowsPlainDigits) {
    Load("Play");
    Counter* counter = MakeCounter();
    counter->maxCountText = Label("Max");
    counter->maxCount = 7;
    counter->gameObject()->SetActive(true);
    EXPECT_EQ(counter->maxCountText->GetText(), "7") << "enabling writes the maximum";
    // 12 is above the maximum of 7, so the maximum grows to 12 and its label follows. Unlike the
    // count label, this one has no leading zero.
    counter->SetCount(12);
    EXPECT_EQ(counter->maxCountText->GetText(), "12");
}

TEST_F(CounterTimerTest, ACounterWithoutLabelTakesTheHudScoreOnceTheHudIsUp) {
    Load("Play");
    Counter* counter = MakeCounter(false);
    counter->gameObject()->SetActive(true);
    // Several frames without a HUD show that the wait goes on rather than giving up.
    Frames(3);
    EXPECT_FALSE(counter->counterText) << "no HUD yet: still waiting";

    HUDMenu* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    // A marker text and a hidden label make the two effects of binding separable: the label has to
    // appear while its text stays as it was.
    hud->ScoreText()->SetText("kept");
    hud->ScoreText()->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(counter->counterText) << "the HUD writes its own label, through the play events";
    EXPECT_TRUE(hud->ScoreText()->gameObject()->ActiveSelf()) << "shown per showCrrScoreText";
    EXPECT_EQ(hud->ScoreText()->GetText(), "kept") << "binding writes no text";
    counter->Listener_AddCount();
    EXPECT_EQ(hud->ScoreText()->GetText(), "01");

    counter->SetEnabled(false);
    EXPECT_FALSE(hud->ScoreText()->gameObject()->ActiveSelf()) << "disabling hides the label";
}

TEST_F(CounterTimerTest, WithoutAHubTheWaitEndsWithAnErrorAndTheCounterStillCounts) {
    Load("NoHub");
    Counter* counter = MakeCounter();
    engine::Text* own = counter->counterText.Get();
    counter->gameObject()->SetActive(true);
    // Three frames but one error: the failed wait is reported once and not repeated per frame.
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "no GameManager"), 1);
    counter->Listener_AddCount();
    EXPECT_EQ(own->GetText(), "01");

    // The log is not cleared, so the total of 2 is one error from the counter and one from the
    // timer.
    Timer* timer = MakeTimer();
    timer->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "no GameManager"), 2);
    int shown = 0;
    // Counts each countdown sent to the HUD. It must stay at 0, since a timer that never bound
    // publishes nothing even when its time is set directly.
    PlayEvents::Current().timeChanged.Subscribe(&shown, [&shown](PlayEvents::Countdown) { ++shown; });
    timer->SetCrrTime(5.0f);
    EXPECT_EQ(shown, 0) << "never bound: nothing goes to a HUD";
    EXPECT_EQ(timer->TotalTime(), 0.0f);
}

TEST_F(CounterTimerTest, TimerCountsDownRedFromTenAndIsOverOnce) {
    Load("Play");
    HUDMenu* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    engine::Text* label = hud->TimerText().Get();
    engine::Animator* pulse = Pulse(*label);
    // Gives the animator a frame to settle in "Idle" before the timer can set the trigger.
    Frames(1);
    // Hidden on purpose, so that finding it active later proves that the timer showed it. The HUD
    // is already open, so binding needs no frame of its own.
    label->gameObject()->SetActive(false);

    Timer* timer = MakeTimer();
    timer->gameObject()->SetActive(true);
    ASSERT_TRUE(label->gameObject()->ActiveSelf()) << "bound inside the enabling";
    EXPECT_EQ(label->GetText(), "20");
    Frames(1);
    EXPECT_TRUE(Pulsing(*pulse)) << "20 s is above the 0 left from before";
    // 0.25 s outlasts the 0.1 s pulse, so the animator is back in "Idle". The count-down has not
    // been started, so the timer still stands at 20.
    Frames(1, 0.25);

    timer->SetStartTimer(true);
    // The rows build on each other: 39 frames take 9.75 s off 20 and leave 10.25, one more leaves
    // 10, eight more leave 8. Both 10.25 and 10 read "10", but red begins at exactly 10.
    struct Check {
        int frames;  // of 0.25 s
        float left;
        const char* text;
        bool white;
    } checks[] = {{39, 10.25f, "10", true}, {1, 10.0f, "10", false}, {8, 8.0f, "08", false}};
    for (const auto& c : checks) {
        Frames(c.frames, 0.25);
        SCOPED_TRACE(c.left);
        EXPECT_FLOAT_EQ(timer->CrrTime(), c.left);
        EXPECT_EQ(label->GetText(), c.text);
        EXPECT_EQ(label->GetColor(), c.white ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1));
    }
    Frames(1);
    ASSERT_FALSE(Pulsing(*pulse));
    // About 8 s plus 5 reads "13". That is above the limit of 10, so the label turns white again,
    // and the rise in time sets off the pulse.
    timer->Listener_AddSeconds(5);
    EXPECT_EQ(label->GetText(), "13");
    EXPECT_EQ(label->GetColor(), engine::Color(1, 1, 1, 1));
    // The trigger is taken when the animator next updates, so the pulse can be seen one frame
    // later.
    Frames(1);
    EXPECT_TRUE(Pulsing(*pulse));

    // 15 s is more than the roughly 13 s left. Some frames therefore run after the end, and they
    // must not raise the event again.
    Frames(60, 0.25);
    EXPECT_EQ(overs, 1);
    EXPECT_LE(timer->CrrTime(), 0.0f);
    EXPECT_EQ(label->GetText(), "00") << "a hair below zero never shows -00";
    timer->Listener_AddSeconds(3);
    // 5 s would use up the 3 added seconds if the count-down were still running, and would raise a
    // second event.
    Frames(20, 0.25);
    EXPECT_EQ(overs, 1) << "once per enabling";
    EXPECT_GT(timer->CrrTime(), 2.0f) << "seconds added when over do not resume the count-down";

    timer->SetEnabled(false);
    EXPECT_FALSE(label->gameObject()->ActiveSelf());
    timer->SetEnabled(true);
    EXPECT_EQ(timer->CrrTime(), 20.0f);
    EXPECT_TRUE(label->gameObject()->ActiveSelf());
    // 81 frames are 20.25 s, just past the full 20. SetStartTimer is not called again, so the
    // started state lasts through disabling.
    Frames(81, 0.25);
    EXPECT_EQ(overs, 2) << "enabling again restarts it";
}

TEST_F(CounterTimerTest, TotalTimeIsZeroUntilBoundAndStopsWhilePaused) {
    Load("Play");
    // Lets game time pass before the timer exists, so the zero checked below cannot come from a
    // clock that is itself still at zero.
    Frames(10);
    Timer* timer = MakeTimer();
    timer->gameObject()->SetActive(true);
    Frames(5);
    EXPECT_EQ(timer->TotalTime(), 0.0f) << "not bound yet";

    OpenHud();
    Frames(1);
    const float bound = timer->startTime;
    EXPECT_GE(bound, 0.0f);
    timer->SetStartTimer(true);
    // Four frames of 0.25 s make 1 s, measured from the moment of binding and not from the start
    // of the scene.
    Frames(4, 0.25);
    EXPECT_NEAR(timer->TotalTime(), 1.0f, 1e-4f);
    const float left = timer->CrrTime();

    engine::Time::SetTimeScale(0);
    // These frames would add 2 s at normal speed. With a time scale of 0, neither the total nor
    // the count-down moves.
    Frames(8, 0.25);
    EXPECT_NEAR(timer->TotalTime(), 1.0f, 1e-4f) << "paused time is not counted";
    EXPECT_EQ(timer->CrrTime(), left) << "the count-down is frozen";
    // The scale is set through a static call and not on this world, so it is put back for whatever
    // runs next.
    engine::Time::SetTimeScale(1);
}

TEST_F(CounterTimerTest, BestScoreComparesAsNumbersAndWritesOnlyABetterOne) {
    struct Case {
        const char* what;
        const char* stored;  // nullptr: nothing stored
        std::int64_t offered;
        std::string after;  // the stored text afterwards; empty: no key
        std::vector<std::int64_t> raised;
        int errors;
    } cases[] = {
        {"nothing stored, zero offered", nullptr, 0, "", {}, 0},
        {"nothing stored, 15 offered", nullptr, 15, "15", {15}, 0},
        {"a lower score", "15", 10, "15", {}, 0},
        {"an equal score", "15", 15, "15", {}, 0},
        {"9 to 10 compares as numbers", "9", 10, "10", {10}, 0},
        {"10 stays above 9", "10", 9, "10", {}, 0},
        {"beyond 32 bits", "9000000000", 9000000001, "9000000001", {9000000001}, 0},
        {"an unreadable best counts as 0", "lots", 5, "5", {5}, 1},
        {"a partly numeric best is unreadable too", "12abc", 0, "12abc", {}, 1},
    };
    Load("Play");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Preferences and log outlast a row, so both are cleared. Otherwise an earlier best score
        // or error would count in this one.
        engine::PlayerPrefs::DeleteAll();
        log.Clear();
        if (c.stored) engine::PlayerPrefs::SetString("BestRun", c.stored);
        auto* saver = world->CreateGameObject("Saver")->AddComponent<MaxScoreSaver>();
        saver->keyName = "BestRun";
        std::vector<std::int64_t> raised;
        saver->onNewHighScore.AddListener([&](std::int64_t s) { raised.push_back(s); });
        saver->SetMaxScore(c.offered);
        EXPECT_EQ(engine::PlayerPrefs::HasKey("BestRun"), !c.after.empty());
        if (!c.after.empty()) {
            EXPECT_EQ(engine::PlayerPrefs::GetString("BestRun"), c.after);
        }
        // An equal score raises nothing. In the "12abc" row the stored text counts as 0, and the
        // offered 0 is no better, so the text stays as it was and just the error is logged.
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        engine::Object::Destroy(saver->gameObject());
    }
}

TEST_F(CounterTimerTest, ABestScoreWithoutAKeyStoresNothing) {
    Load("Play");
    auto* saver = world->CreateGameObject("Saver")->AddComponent<MaxScoreSaver>();
    int raised = 0;
    saver->onNewHighScore.AddListener([&](std::int64_t) { ++raised; });
    // 40 would beat an absent best, yet without a key it is refused: nothing is raised, the best
    // stays 0 and one error says why.
    saver->SetMaxScore(40);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(""));
    EXPECT_EQ(saver->MaxScore(), 0);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "no keyName"), 1);
}
